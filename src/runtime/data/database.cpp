/*
 * Keeps a database as two parallel lists, both indexed by type number: the types describe the
 * items, and the rows hold the cells. RowsMatchTypes states how the two must agree, and both From
 * and Visit test it. The Find methods return null in silence, while the Check methods also show an
 * error window; reading or writing a cell goes through CheckCell first. Databases selects one of
 * three such databases and follows row names that are borrowed from another type.
 */
#include "runtime/data/database.h"

#include <algorithm>
#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"

namespace kest {
namespace {

// Ends the search when types borrow their names from each other in a circle.
constexpr int kMaxRowNameHops = 16;

template <typename List>
auto* ElementAt(List& list, int index) {
  // The sign is tested first; std::cmp_less then compares with the unsigned size by value.
  return index >= 0 && std::cmp_less(index, list.size()) ? &list[index] : nullptr;
}

std::string_view DisplayName(DatabaseKind kind) {
  if (kind == DatabaseKind::kUser) return GetMessageText("ユーザDB");
  if (kind == DatabaseKind::kChangeable) return GetMessageText("可変DB");
  return GetMessageText("システムDB");
}

bool IsText(const DatabaseCell& cell) { return std::holds_alternative<std::string>(cell); }

// Each cell gets the kind of its item, so a blank row satisfies RowsMatchTypes for this type.
DatabaseRow BlankRow(const DatabaseTypeDef& type) {
  DatabaseRow row;
  for (const DatabaseItem& item : type.items) row.cells.push_back(item.isText ? DatabaseCell("") : DatabaseCell(0));
  return row;
}

// A row without a text cell falls back to its own name. A text cell that is empty still counts as
// found.
std::string FirstText(const DatabaseRow& row) {
  const auto cell = std::ranges::find_if(row.cells, IsText);
  return cell == row.cells.end() ? row.name : std::get<std::string>(*cell);
}

void VisitCell(FieldBuffer& buffer, DatabaseCell& cell) {
  bool isText = IsText(cell);
  buffer(isText);
  // When writing, the flag comes from the cell and can't differ. When reading, it may announce a
  // text, and the cell must hold a string before std::get below, which throws on the wrong kind.
  if (isText != IsText(cell)) cell = std::string();
  isText ? buffer.CodedText(std::get<std::string>(cell)) : buffer(std::get<int>(cell));
}

}  // namespace

std::optional<Database> Database::From(DatabaseKind kind, std::vector<DatabaseTypeDef> types,
                                       std::vector<DatabaseTypeData> rows) {
  Database database(kind);
  database.types_ = std::move(types);
  database.rows_ = std::move(rows);
  // Lists that don't agree yield no database at all, so the methods may rely on the match from the
  // start.
  if (!database.RowsMatchTypes()) return std::nullopt;
  return database;
}

// std::ranges::equal also compares lengths, so there must be one list of rows for each type and
// one cell for each item. For the items number and text, a row of text and number fails, and so
// does a row with a single cell. A type without rows passes.
bool Database::RowsMatchTypes() const {
  return std::ranges::equal(types_, rows_, [](const DatabaseTypeDef& type, const DatabaseTypeData& rows) {
    return std::ranges::all_of(rows, [&](const DatabaseRow& row) {
      return std::ranges::equal(type.items, row.cells, {}, &DatabaseItem::isText, IsText);
    });
  });
}

const DatabaseTypeDef* Database::FindType(int type) const { return ElementAt(types_, type); }

const DatabaseRow* Database::FindRow(int type, int row) const {
  // FindType also vouches for rows_[type], because both lists have the same length. The pointer
  // becomes invalid when the rows of the type are resized or replaced.
  return FindType(type) ? ElementAt(rows_[type], row) : nullptr;
}

const DatabaseCell* Database::FindCell(int type, int row, int item) const {
  const DatabaseRow* found = FindRow(type, row);
  return found ? ElementAt(found->cells, item) : nullptr;
}

// -1 means that the type doesn't exist, while 0 means that it has no rows.
int Database::GetRowCount(int type) const { return FindType(type) ? static_cast<int>(rows_[type].size()) : -1; }

int Database::GetItemCount(int type) const { return FindType(type) ? static_cast<int>(types_[type].items.size()) : -1; }

std::string Database::GetTypeName(int type) const {
  return FindType(type) ? types_[type].name : std::string(GetMessageText("×NoData"));
}

bool Database::CheckType(int type) const {
  if (FindType(type)) return true;
  ShowErrorWindow(
      FormatMessageText("【%s】エラー：存在しないタイプ番号 %d を読みに行っています", DisplayName(kind_), type),
      GetErrorLocationText());
  return false;
}

// Each check runs the one for the level above first and stops there, so a bad type number shows
// one window and not a second one about the row.
bool Database::CheckRow(int type, int row) const {
  if (!CheckType(type)) return false;
  if (FindRow(type, row)) return true;
  ShowErrorWindow(FormatMessageText("【%s】エラー：タイプ %d に存在しないデータ番号 %d を読みに行っています",
                                    DisplayName(kind_), type, row),
                  GetErrorLocationText());
  return false;
}

bool Database::CheckCell(int type, int row, int item) const {
  if (!CheckRow(type, row)) return false;
  if (FindCell(type, row, item)) return true;
  ShowErrorWindow(GetMessageText("エラー：存在しない内容番号を読みに行っています"), GetErrorLocationText(),
                  FormatMessageText("【%s】タイプ %d データ番号%d 項目%d(Max%d種)", DisplayName(kind_), type, row, item,
                                    GetItemCount(type)));
  return false;
}

// A missing cell shows an error window and gives 0. A cell that holds text also gives 0, but
// without a window.
int Database::GetInt(int type, int row, int item) const {
  const int* number = CheckCell(type, row, item) ? std::get_if<int>(FindCell(type, row, item)) : nullptr;
  return number ? *number : 0;
}

std::string Database::GetString(int type, int row, int item) const {
  const auto* text = CheckCell(type, row, item) ? std::get_if<std::string>(FindCell(type, row, item)) : nullptr;
  return text ? *text : std::string(kErrorText);
}

std::string Database::GetFileName(int type, int row) const {
  std::string name = GetString(type, row, 0);
  // Keeps the error text from being taken for a file name: a missing cell or a number in item 0
  // gives an empty name.
  return name == kErrorText ? std::string() : name;
}

bool Database::SetInt(int type, int row, int item, int value) { return SetCell(type, row, item, value); }

bool Database::SetString(int type, int row, int item, std::string text) {
  return SetCell(type, row, item, std::move(text));
}

bool Database::SetCell(int type, int row, int item, DatabaseCell value) {
  if (!CheckCell(type, row, item)) return false;
  DatabaseCell& cell = rows_[type][row].cells[item];
  // A write may change the value but not its kind, since the cell has to go on matching its item's
  // isText.
  if (IsText(cell) != IsText(value)) {
    ShowErrorWindow(IsText(value) ? GetMessageText("DB書込 ERROR1：変数を格納すべき場所に文字列を代入しようとしました")
                                  : GetMessageText("DB書込 ERROR2：文字列を格納すべき場所に変数を代入しようとしました"),
                    GetErrorLocationText());
    return false;
  }
  cell = std::move(value);
  return true;
}

bool Database::SetRowName(int type, int row, std::string name) {
  if (!CheckRow(type, row)) return false;
  rows_[type][row].name = std::move(name);
  return true;
}

bool Database::SetRowCount(int type, int count) {
  // Dividing the limit avoids the overflow that count times items could cause, and std::max
  // prevents a division by zero for a type without items. A count out of range is refused without
  // a window.
  if (!CheckType(type) || count < 0 || count > kMaxCellsOfType / std::max(GetItemCount(type), 1)) return false;
  // Rows that remain keep their contents, a smaller count cuts off the end, and added rows start
  // blank.
  rows_[type].resize(count, BlankRow(types_[type]));
  return true;
}

bool Database::SetRows(int type, DatabaseTypeData rows) {
  // The size is compared before the cast, so that a huge one can't wrap into a small or negative
  // int. SetRowCount then applies the type check and the limit on cells.
  if (rows.size() > kMaxCellsOfType || !SetRowCount(type, static_cast<int>(rows.size()))) return false;
  rows_[type] = std::move(rows);
  return true;
}

Database& Databases::operator[](DatabaseKind kind) {
  // Any kind other than the first two selects the system database.
  return kind == DatabaseKind::kUser ? user : kind == DatabaseKind::kChangeable ? changeable : system;
}

// The cast is only there to share the selection above, which changes nothing.
const Database& Databases::operator[](DatabaseKind kind) const { return const_cast<Databases&>(*this)[kind]; }

// The row number stays the same while database and type change. If type 3 borrows from type 5, the
// name of row 7 is that of row 7 in type 5, and "×NoData" if type 5 has no such row.
std::string Databases::GetRowName(DatabaseKind kind, int type, int row) const {
  for (int hop = 0; hop < kMaxRowNameHops; ++hop) {
    const DatabaseRow* found = (*this)[kind].FindRow(type, row);
    if (!found) return std::string(GetMessageText("×NoData"));
    // A row was found, so its type exists and FindType can't return null here.
    const RowNameSource& source = (*this)[kind].FindType(type)->rowNames;
    if (source.kind == RowNameSource::Kind::kOwnName) return found->name;
    if (source.kind == RowNameSource::Kind::kFirstText) return FirstText(*found);
    kind = source.database;
    type = source.type;
  }
  return std::string(GetMessageText("×LoopError"));
}

void Visit(FieldBuffer& buffer, DatabaseTypeDef& type) {
  RowNameSource& names = type.rowNames;
  buffer(type.name, names.kind, names.database, names.type);
  buffer.List(type.items, [&](DatabaseItem& item) { buffer(item.name, item.isText); });
  // Enum values from a file can be any number, so they are limited to the known ones. The borrowed
  // type number isn't checked here; GetRowName answers a bad one with "×NoData".
  buffer.Require(names.kind <= RowNameSource::Kind::kOtherType && names.database <= DatabaseKind::kChangeable);
  buffer.Require(type.items.size() <= Database::kMaxItems);
}

void Visit(FieldBuffer& buffer, DatabaseRow& row) {
  buffer.CodedText(row.name);
  buffer.List(row.cells, [&](DatabaseCell& cell) { VisitCell(buffer, cell); });
}

void Visit(FieldBuffer& buffer, Database& database) {
  buffer(database.types_, database.rows_);
  // Has to wait until both lists are complete. Indexing rows_ by a type number relies on it.
  buffer.Require(database.RowsMatchTypes());
}

}  // namespace kest
