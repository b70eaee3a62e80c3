// Describes a game in code and writes it out as a data folder, for tests and for the sample game.
//
//   test::GameBuilder game;
//   game.tileSets[0].flags[kest::FlagIndexOf(kWall)] = kest::kTileSolid;
//   kest::MapData& room = game.AddMap({"###",
//                                      "#.#"}, {{'#', {kWall}}, {'.', {kFloor}}});
//   test::AddEvent(room, {1, 1}, {{.graphic = "cat.png", .commands = kest::ShareCommands({...})}});
//   game.WriteTo("Data");
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/game_archive.h"
#include "runtime/data/game_data.h"
#include "runtime/data/map_data.h"

namespace test {

// One type of a database with its rows.
struct Table {
  // Returns the new row's number.
  int AddRow(std::vector<kest::DatabaseCell> cells, std::string name = "");

  kest::DatabaseTypeDef type;
  kest::DatabaseTypeData rows{};
};

inline kest::DatabaseItem NumberItem(std::string name) { return {std::move(name), false}; }
inline kest::DatabaseItem TextItem(std::string name) { return {std::move(name), true}; }

// For each character of a map's picture, its tiles from the lowest layer up. Any other character is left empty.
using Legend = std::map<char, std::vector<int>>;

// Returns the new event's id.
int AddEvent(kest::MapData& map, kest::Point tile, std::vector<kest::EventPage> pages, std::string name = "");

// Begins as a valid English game without maps: every system type is there, with 100 number and 100 string variables,
// one empty shadow, empty window images and white as text colour 0.
class GameBuilder {
 public:
  static constexpr int kVariableCount = 100;
  static constexpr int kChipCount = 256;  // In the flag table of the first tile set.

  using Files = std::map<std::string, std::vector<std::byte>>;

  GameBuilder();

  // Maps are numbered from 0 in the order added, and lie in "MapData/".
  kest::MapData& AddMap(varur::Size size);
  kest::MapData& AddMap(const std::vector<std::string_view>& picture, const Legend& legend);
  void StartAt(int mapId, kest::Point tile);
  // Returns the event's id.
  int AddCommonEvent(kest::CommonEvent event);

  // By name relative to the data folder. These throw for a record that the readers would refuse.
  Files Build() const;
  void WriteTo(const std::filesystem::path& dataFolder) const;
  // The whole data folder as one archive, under the key that this build has for the kind.
  std::vector<std::byte> Pack(kest::ArchiveProbe kind = kest::ArchiveProbe::kKindA) const;

  kest::BasicData basic;
  std::vector<Table> system;  // Indexed by kest::system_type.
  std::vector<Table> user;
  std::vector<Table> changeable;
  kest::CommonEventList commonEvents;
  std::vector<kest::TileSetData> tileSets;
  std::deque<kest::MapData> maps;
  Files otherFiles;
};

}  // namespace test
