// Tile values, and the tile sets that give them their images and properties.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/data/field_buffer.h"

namespace kest {

// A tile value below this is a chip of the base image. From here on, value / kAutoTileUnit is the number of an
// auto-tile, and the last four digits choose the patterns of its quarters.
inline constexpr int kAutoTileUnit = 100'000;
inline constexpr int kEmptyTile = kAutoTileUnit;
inline constexpr int kTileImageSlots = 32;
inline constexpr int kChipsAcross = 8;  // Of the base image.

// Where a tile's flags and tag stand: the auto-tiles first, the empty one at 0, then the chips.
constexpr int FlagIndexOf(int tile) { return tile < kAutoTileUnit ? tile + kTileImageSlots : tile / kAutoTileUnit - 1; }

enum TileFlag : int {
  kTileBlocksUpperLeft = 1 << 0,
  kTileBlocksUpperRight = 1 << 1,
  kTileBlocksLowerLeft = 1 << 2,
  kTileBlocksLowerRight = 1 << 3,
  kTileSolid = 0xF,
  kTileAboveCharacters = 1 << 4,
  kTileBridge = 1 << 5,  // The layers beneath it block nothing.
  kTileBush = 1 << 6,
  kTileAmongCharacters = 1 << 8,  // Drawn with its row, so that it hides who stands behind it.
};

struct TileSetData {
  // Both are 0 for an index that the table lacks.
  int Flags(int flagIndex) const;
  int Tag(int flagIndex) const;

  std::string name{};
  std::array<std::string, kTileImageSlots> images{};  // The base image, then auto-tiles 2 to 32.
  std::vector<int> tags = std::vector<int>(kTileImageSlots);
  std::vector<int> flags = std::vector<int>(kTileImageSlots);  // TileFlag bits. Never empty.
};

inline constexpr std::string_view kTileSetFile = "BasicData/TileSetData.dat";

// A failure is reported and changes nothing.
bool LoadTileSets(std::vector<TileSetData>& tileSets);

void Visit(FieldBuffer& buffer, TileSetData& tileSet);

}  // namespace kest
