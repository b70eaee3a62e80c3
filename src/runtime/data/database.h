// The three databases: tables ("types") of named rows, whose cells hold a number or a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/data/field_buffer.h"

namespace kest {

enum class DatabaseKind : std::uint8_t { kSystem, kUser, kChangeable };

// The types of the system database that the program itself reads, with their items.
namespace system_type {
inline constexpr int kMaps = 0;              // file
inline constexpr int kMusic = 1;             // file, volume, tempo, loop point
inline constexpr int kBackgroundSounds = 2;  // the same
inline constexpr int kSoundEffects = 3;
inline constexpr int kStringVariables = 4;  // These three only name their rows.
inline constexpr int kSystemStrings = 5;
inline constexpr int kSystemVariables = 6;
inline constexpr int kPositions = 7;          // map, x, y; row 0 is where the game starts
inline constexpr int kShadows = 9;            // file
inline constexpr int kWindowImages = 10;      // file, cells; rows: wait cursor, choice skin, choice cursor
inline constexpr int kRuleImages = 11;        // file
inline constexpr int kTextColors = 12;        // red, green, blue
inline constexpr int kDistantViews = 13;      // file, speed x, speed y, parallax divisor
inline constexpr int kFirstVariableSet = 14;  // One row per variable.
}  // namespace system_type

// Added to each sound type on loading, for the sounds that commands name by file.
inline constexpr int kSpareSoundRows = 10;

// What reading a text yields where there is none.
inline constexpr std::string_view kErrorText = "<<ERROR>>";

struct DatabaseItem {
  std::string name;
  bool isText = false;
};

struct RowNameSource {
  enum class Kind : std::uint8_t { kOwnName, kFirstText, kOtherType };

  Kind kind = Kind::kOwnName;
  DatabaseKind database = DatabaseKind::kSystem;  // The type whose row of the same number gives the name.
  int type = 0;
};

struct DatabaseTypeDef {
  std::string name;
  std::vector<DatabaseItem> items;
  RowNameSource rowNames{};
};

using DatabaseCell = std::variant<int, std::string>;

struct DatabaseRow {
  std::string name;
  std::vector<DatabaseCell> cells;
};

using DatabaseTypeData = std::vector<DatabaseRow>;

// Every row has one cell of the right kind per item of its type. Reading or writing a cell that is not there is
// reported in the error window.
class Database {
 public:
  static constexpr int kMaxItems = 100;
  static constexpr int kMaxCellsOfType = 1'000'000;

  explicit Database(DatabaseKind kind) : kind_(kind) {}

  // Nothing when the rows do not match the types.
  static std::optional<Database> From(DatabaseKind kind, std::vector<DatabaseTypeDef> types,
                                      std::vector<DatabaseTypeData> rows);

  // Reads `baseName` + ".project" and ".dat" of the data folder. A failure is reported and changes nothing.
  bool Load(std::string_view baseName);

  int GetTypeCount() const { return static_cast<int>(types_.size()); }
  // These two are -1 for a type that does not exist.
  int GetRowCount(int type) const;
  int GetItemCount(int type) const;
  std::string GetTypeName(int type) const;

  // These return null, silently, for what does not exist.
  const DatabaseTypeDef* FindType(int type) const;
  const DatabaseRow* FindRow(int type, int row) const;
  const DatabaseCell* FindCell(int type, int row, int item) const;

  // A missing cell or one of the other kind reads as 0 or kErrorText, and is not written.
  int GetInt(int type, int row, int item) const;
  std::string GetString(int type, int row, int item) const;
  // The first cell of a row that names a file. Where that is missing, the name is empty.
  std::string GetFileName(int type, int row) const;
  bool SetInt(int type, int row, int item, int value);
  bool SetString(int type, int row, int item, std::string text);

  bool SetRowName(int type, int row, std::string name);
  // New rows hold zeros and empty texts. False for a count that would exceed kMaxCellsOfType.
  bool SetRowCount(int type, int count);
  // The same for rows that already match the type.
  bool SetRows(int type, DatabaseTypeData rows);

  friend void Visit(FieldBuffer& buffer, Database& database);

 private:
  bool RowsMatchTypes() const;
  bool CheckType(int type) const;
  bool CheckRow(int type, int row) const;
  bool CheckCell(int type, int row, int item) const;
  bool SetCell(int type, int row, int item, DatabaseCell value);

  DatabaseKind kind_;
  std::vector<DatabaseTypeDef> types_;
  std::vector<DatabaseTypeData> rows_;
};

struct Databases {
  Database& operator[](DatabaseKind kind);
  const Database& operator[](DatabaseKind kind) const;

  // Follows the type's row-name source, which may lead into another database.
  std::string GetRowName(DatabaseKind kind, int type, int row) const;

  Database system{DatabaseKind::kSystem};
  Database user{DatabaseKind::kUser};
  Database changeable{DatabaseKind::kChangeable};  // The only one that a save holds.
};

// Relative to the data folder, without an extension.
std::string_view DatabaseBaseName(DatabaseKind kind);

// Loads all three and adds the spare sound rows. A failure is reported and changes nothing.
bool LoadDatabases(Databases& databases);

void Visit(FieldBuffer& buffer, DatabaseTypeDef& type);
void Visit(FieldBuffer& buffer, DatabaseRow& row);

}  // namespace kest
