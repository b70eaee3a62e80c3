/*
 * Finds the cells a zoomed view can show, sorts tiles into passes by their flags, and sets up a
 * frame's record of drawn layers. Begin must come before the frame's first pass, because DrawCell
 * only moves the record forward and skips finished cells.
 */
#include "runtime/presentation/map/tile_frame.h"

#include <algorithm>
#include <cstdint>

#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr int kLongestRange = 149;

struct Span {
  int start;
  int end;
};

// `screenSide` is in drawn pixels.
Span VisibleSpan(int screenSide, std::int64_t center, const MapProjection& projection, int extraAtStart) {
  const int zoom = projection.Percent();
  const int chip = ChipSize();
  const int before = 100 / std::min(zoom, 100);
  const int after = 300 / std::min(zoom, 100);

  // Undoes the zoom for the screen's first pixel: at 50 percent, centre 160 and tiles of 16, this
  // gives -10, then -12 with the margin.
  std::int64_t start = (zoom - 100) * center / chip / zoom - before - extraAtStart;
  std::int64_t end = ((screenSide / projection.Scale() - center) * 100 / zoom + center) / chip + after;
  if (screenSide - end * chip * zoom / 100 + 32 > 0) end += 1 + before;
  if (end - start > kLongestRange) {
    // Trims both ends about the middle: -40 to 160 becomes -15 to 134.
    start = (end + start) / 2 - (kLongestRange + 1) / 2;
    end = start + kLongestRange;
  }
  return {static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace

MapDrawRange ZoomedDrawRange(const MapProjection& projection, int extraRowsAbove) {
  const Span columns = VisibleSpan(ScreenWidth(), projection.Center().x, projection, 0);
  const Span rows = VisibleSpan(ScreenHeight(), projection.Center().y, projection, extraRowsAbove);
  return {columns.start, rows.start, columns.end, rows.end};
}

PassTable::PassTable(const TileSetData& tileSet) {
  passes_.reserve(tileSet.flags.size());
  for (const int flags : tileSet.flags) {
    // A tile with both flags waits for the last pass.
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
  // An empty range leaves no record, which makes ForEachRow return at once.
  drawnLayers_.assign(range.Empty() ? 0 : static_cast<std::size_t>(range.Width()) * (range.Height() + 2), 0);
}

}  // namespace kest
