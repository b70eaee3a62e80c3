/*
 * Collects the records of a game in memory and encodes them as named data files, which go to a
 * folder or into one archive. The Add functions hand out ids that equal positions in their lists,
 * and AddMap keeps the system database in step with the maps. Nothing is encoded until Build,
 * which WriteTo and Pack both call, and which throws std::invalid_argument for records that do not
 * fit.
 */
#include "support/game_builder/game_builder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/data/data_file.h"
#include "support/archive_packer/packer.h"
#include "support/harness/files.h"

namespace test {
namespace {

using kest::FileKind;

constexpr int kEnglish = 5;

Table Names(std::string name, int count) { return {{std::move(name), {}}, kest::DatabaseTypeData(count)}; }

Table Sounds(std::string name) {
  return {{std::move(name), {TextItem("file"), NumberItem("volume"), NumberItem("tempo"), NumberItem("loop point")}}};
}

// The order is fixed, because kest::system_type values index this list: AddMap and StartAt find
// their tables that way. Even a table without rows holds the place of those behind it. "Positions"
// needs its one row from the beginning, as StartAt overwrites row 0.
std::vector<Table> SystemTables() {
  const kest::DatabaseItem file = TextItem("file");
  const kest::DatabaseRow noImage = {"", {"", 1}};
  return {
      {{"Maps", {file}}},
      Sounds("Music"),
      Sounds("Background sounds"),
      Sounds("Sound effects"),
      Names("String variables", GameBuilder::kVariableCount),
      Names("System strings", 0),
      Names("System variables", 0),
      {{"Positions", {NumberItem("map"), NumberItem("x"), NumberItem("y")}}, {{"Start", {0, 0, 0}}}},
      Names("Unused", 0),
      {{"Shadows", {file}}, {{"", {""}}}},
      {{"Window images", {file, NumberItem("cells")}}, {noImage, noImage, noImage}},
      {{"Rule images", {file}}},
      {{"Text colours", {NumberItem("red"), NumberItem("green"), NumberItem("blue")}}, {{"White", {255, 255, 255}}}},
      {{"Distant views", {file, NumberItem("speed x"), NumberItem("speed y"), NumberItem("divisor")}}},
      Names("Variables", GameBuilder::kVariableCount),
  };
}

// Shared by AddMap, which enters the name in the "Maps" table, and Build, which stores the file
// under it, so the two agree.
std::string MapFileName(std::size_t mapId) { return "MapData/Map" + std::to_string(mapId) + ".mps"; }

template <typename Record>
void Add(GameBuilder::Files& files, std::string_view name, FileKind kind, const Record& record) {
  auto bytes = kest::EncodeDataFile(kind, record);
  // The encoder reports a record it cannot write by returning no bytes.
  if (bytes.empty()) throw std::invalid_argument("Invalid record for " + std::string(name));
  // Does not replace an entry that is there. As Build starts from `otherFiles`, a file given there
  // under the same name wins over the generated one.
  files.emplace(name, std::move(bytes));
}

void AddDatabase(GameBuilder::Files& files, kest::DatabaseKind kind, const std::vector<Table>& tables) {
  std::vector<kest::DatabaseTypeDef> types;
  std::vector<kest::DatabaseTypeData> rows;
  for (const Table& table : tables) {
    types.push_back(table.type);
    rows.push_back(table.rows);
  }
  const std::string baseName(kest::DatabaseBaseName(kind));
  // The database is built only as a check and then dropped, so that a row with the wrong cells
  // fails here, with the database named, and not later when the game loads.
  if (!kest::Database::From(kind, types, rows)) throw std::invalid_argument("Rows do not fit the types of " + baseName);
  Add(files, baseName + ".project", FileKind::kDatabaseTypes, types);
  Add(files, baseName + ".dat", FileKind::kDatabaseRows, rows);
}

}  // namespace

int Table::AddRow(std::vector<kest::DatabaseCell> cells, std::string name) {
  rows.push_back({std::move(name), std::move(cells)});
  return static_cast<int>(rows.size()) - 1;
}

// The id is the event's index in the map, taken before it is added.
int AddEvent(kest::MapData& map, kest::Point tile, std::vector<kest::EventPage> pages, std::string name) {
  const int id = static_cast<int>(map.events.size());
  map.events.push_back({id, std::move(name), tile, std::move(pages)});
  return id;
}

GameBuilder::GameBuilder() : system(SystemTables()), tileSets(1) {
  basic.title = "Test game";
  basic.language = kEnglish;
  basic.useMidi = false;
  tileSets[0].flags.resize(kest::kTileImageSlots + kChipCount);
}

kest::MapData& GameBuilder::AddMap(varur::Size size) {
  // Has to come before the map is added, while the size is still the new map's id: the first map
  // gets "MapData/Map0.mps" in row 0.
  system[kest::system_type::kMaps].AddRow({MapFileName(maps.size())});
  return maps.emplace_back(kest::MapData{.layers = kest::TileLayers(size)});
}

// Draws a map with one character for each tile. The first row sets the width; an empty picture or
// a shorter row throws from at(), and characters beyond the width are not read. A character that
// the legend lacks leaves its tile as AddMap made it.
kest::MapData& GameBuilder::AddMap(const std::vector<std::string_view>& picture, const Legend& legend) {
  kest::MapData& map = AddMap({static_cast<int>(picture.at(0).size()), static_cast<int>(picture.size())});
  for (int y = 0; y < map.layers.Height(); ++y) {
    for (int x = 0; x < map.layers.Width(); ++x) {
      const auto tiles = legend.find(picture[y].at(x));
      if (tiles == legend.end()) continue;
      if (tiles->second.size() > kest::TileLayers::kLayers) throw std::invalid_argument("More tiles than layers");
      // Fills from layer 0 upwards: a legend entry of {5, 9} puts 5 in layer 0 and 9 in layer 1,
      // and layers beyond the entry stay untouched.
      for (int layer = 0; const int tile : tiles->second) map.layers.At(layer++, x, y) = tile;
    }
  }
  return map;
}

void GameBuilder::StartAt(int mapId, kest::Point tile) {
  // Replaces the cells of the "Start" row, so the last call counts. The map id is not checked, and
  // the map may be added afterwards.
  system[kest::system_type::kPositions].rows[0].cells = {mapId, tile.x, tile.y};
}

int GameBuilder::AddCommonEvent(kest::CommonEvent event) {
  // Overwrites whatever id the event came with, so that it equals its place in the list.
  event.id = static_cast<int>(commonEvents.events.size());
  return commonEvents.events.emplace_back(std::move(event)).id;
}

GameBuilder::Files GameBuilder::Build() const {
  Files files = otherFiles;
  Add(files, "BasicData/Game.dat", FileKind::kBasicData, basic);
  AddDatabase(files, kest::DatabaseKind::kSystem, system);
  AddDatabase(files, kest::DatabaseKind::kUser, user);
  AddDatabase(files, kest::DatabaseKind::kChangeable, changeable);
  Add(files, kest::kCommonEventFile, FileKind::kCommonEventList, commonEvents);
  Add(files, kest::kTileSetFile, FileKind::kTileSets, tileSets);
  for (std::size_t id = 0; id < maps.size(); ++id) Add(files, MapFileName(id), FileKind::kMap, maps[id]);
  return files;
}

void GameBuilder::WriteTo(const std::filesystem::path& dataFolder) const {
  // Going through std::u8string makes the path read the name as UTF-8, whatever the platform's
  // narrow encoding is.
  for (const auto& [name, bytes] : Build()) WriteBytes(dataFolder / std::u8string(name.begin(), name.end()), bytes);
}

std::vector<std::byte> GameBuilder::Pack(kest::ArchiveProbe kind) const {
  PackOptions options{.nameCode = varur::CharCodeFormat::kUtf8};
  // A kind without a built-in key leaves the default of PackOptions in place.
  if (const std::string_view key = BuiltInArchiveKey(kind); !key.empty()) options.key = key;
  std::vector<std::byte> archive = PackArchive(Build(), options);
  // Stamps the kind over bytes the packer has already written. The copy does not grow the archive,
  // so it must reach past kArchiveKindOffset and the word.
  std::ranges::copy(varur::AsBytes(ArchiveKindWord(kind)), archive.begin() + kest::kArchiveKindOffset);
  return archive;
}

}  // namespace test
