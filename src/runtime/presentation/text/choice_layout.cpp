/*
 * Works out the rectangles of the choice window from the sizes of its text lines. The constructor
 * settles the window and the text origin once; Skin and Cursor then start from that window at each
 * call. Below data version 230 they add fixed margins, and from there on the margins that the
 * screen state holds at that moment.
 */
#include "runtime/presentation/text/choice_layout.h"

#include <algorithm>

#include "runtime/presentation/text/window_context.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::Rect;

constexpr int kVersionWithTallerSkin = 228;
constexpr int kVersionWithOwnMargins = 230;
constexpr int kFixedPadding = 26;
constexpr int kDefaultCenterColumn = 10;  // In tiles.
constexpr int kDefaultCenterY = 170;      // In drawn pixels.

// What is added to each edge.
struct FixedMargins {
  Rect skin;
  Rect cursor;
};

// The values are added edge by edge, so a negative left widens the area and a negative right
// narrows it.
FixedMargins FixedMarginsOfTileSize(int dataVersion) {
  switch (ChipSize()) {
    case 32: return {.skin = {0, 0, 3, 2}, .cursor = {-8, 0, 3, 3}};
    case 40: return {.skin = {0, 0, 13, dataVersion >= kVersionWithTallerSkin ? 8 : 2}, .cursor = {-8, 0, 13, 3}};
    case 48: return {.skin = {0, 0, 16, 12}, .cursor = {-13, 0, 21, 3}};
    default: return {.skin = {-1, 0, -8, -10}, .cursor = {-3, 1, -9, 3}};
  }
}

// Multiplies before it divides, so that only the end result is cut: 4 tenths of a 32-pixel tile
// are 128 / 10 = 12.
int TenthsOfTile(int tenths) { return tenths * ChipSize() / 10; }

Rect operator+(const Rect& a, const Rect& b) {
  return {a.left + b.left, a.top + b.top, a.right + b.right, a.bottom + b.bottom};
}

}  // namespace

ChoiceLayout::ChoiceLayout(std::span<const TextLine> lines, const ScreenState& screen, int dataVersion)
    : dataVersion_(dataVersion) {
  const int padding = HasFixedMargins() ? kFixedPadding : 0;
  // The bottom of the last line gives the height, so the lines must come in order from top to
  // bottom.
  const varur::Size size{std::ranges::max(lines, {}, &TextLine::width).width + padding,
                         lines.back().top + lines.back().height + padding};

  constexpr int kDefault = ScreenState::kDefaultPosition;
  const Point chosen = KeptInReach(screen.choiceWindow);
  // The chosen x is the middle of the window, but the chosen y is its top. Only the default y is
  // centred: at scale 2 a window 60 high starts at 170 / 2 - 30 = 55.
  const int centerX = chosen.x == kDefault ? ChipSize() * kDefaultCenterColumn : chosen.x;
  const int top = chosen.y == kDefault ? kDefaultCenterY / DrawScale() - size.height / 2 : chosen.y;
  window_ = Rect::At({centerX - size.width / 2, top}, size);

  const int inset = TenthsOfTile(4) + 2;
  textOrigin_ =
      window_.Origin() + (HasFixedMargins() ? Point{inset, inset} : Point{0, KeptInReach(screen.choiceMargin).y});
}

Rect ChoiceLayout::Skin(const ScreenState& screen) const {
  if (HasFixedMargins()) return window_ + FixedMarginsOfTileSize(dataVersion_).skin;
  const Point margin = KeptInReach(screen.choiceMargin);
  // The text starts margin.y below the window's top, so the bottom needs it twice to leave the
  // same space under the last line.
  return window_ + Rect{-margin.x, 0, margin.x, 2 * margin.y};
}

Rect ChoiceLayout::Cursor(const TextLine& line, const ScreenState& screen) const {
  const Rect row = Rect::At({window_.left, window_.top + line.top}, {window_.Width(), line.height});
  if (HasFixedMargins()) {
    const int inset = TenthsOfTile(4);
    // With 32-pixel tiles the left edge moves by 12 + 6 - 8 = 10, the right by -12 + 3 = -9, the
    // top by 12 and the bottom by 12 + 3 = 15.
    return row + Rect{inset + TenthsOfTile(2), inset, -inset, inset} + FixedMarginsOfTileSize(dataVersion_).cursor;
  }
  const Point margin = KeptInReach(screen.choiceMargin);
  // Drawn pixels turned into game pixels: at scale 2 a margin of 8 gives 4 / 2 = 2 across and 3 /
  // 2 = 1 down.
  const Point overhang{std::min(margin.x, 4) / DrawScale(), 3 / DrawScale()};
  return row + Rect{-overhang.x, margin.y - overhang.y, overhang.x, margin.y + overhang.y};
}

bool ChoiceLayout::HasFixedMargins() const { return dataVersion_ < kVersionWithOwnMargins; }

}  // namespace kest
