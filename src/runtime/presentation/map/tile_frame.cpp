#include "runtime/presentation/map/tile_frame.h"

#include "runtime/support/game_profile.h"

namespace kest {

PassTable::PassTable(const TileSetData& tileSet) {
  passes_.reserve(tileSet.flags.size());
  for (const int flags : tileSet.flags) {
    passes_.push_back(flags & kTileAboveCharacters   ? TilePass::kAboveCharacters
                      : flags & kTileAmongCharacters ? TilePass::kAmongCharacters
                                                     : TilePass::kGround);
  }
}

void TileFrame::Begin(const MapDrawRange& range, Point scroll, const MapProjection& projection) {
  range_ = range;
  projection_ = projection;
  chip_ = ChipSize();
  firstTile_ = {scroll.x / chip_, scroll.y / chip_};
  intoTile_ = {scroll.x % chip_, scroll.y % chip_};
  drawnLayers_.assign(range.Empty() ? 0 : static_cast<std::size_t>(range.Width()) * (range.Height() + 2), 0);
}

}  // namespace kest
