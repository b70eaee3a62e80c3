/*
 * Works out in the constructor where a character stands after the zoom and how it blends, then
 * draws its shadow and cells from those values. Positions stay in game pixels until Scaled applies
 * the draw scale as the last step. For a colour effect, the caller begins the dimmed coat and
 * draws, then begins the added coat and draws again. Blend mode and brightness are global and stay
 * set afterwards.
 */
#include "runtime/presentation/map/sprite_painter.h"

#include <algorithm>
#include <utility>

#include "media/base/owned_handle.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/graph.h"
#include "runtime/presentation/map/character_looks.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::Blend;
using varur::BlendMode;
using varur::Rect;

constexpr int kBushOpacityDivisor = 3;

void SetBlend(Blend blend) { varur::SetBlendModeAndParam(blend.mode, blend.param); }

Blend BlendFor(BlendKind kind, int opacity) {
  switch (kind) {
    // Full opacity needs no blending, so 255 turns it off while 254 still blends.
    case BlendKind::kNormal: return {opacity == 255 ? BlendMode::kNone : BlendMode::kAlpha, opacity};
    case BlendKind::kAdd: return {BlendMode::kAdd, opacity};
    case BlendKind::kSubtract: return {BlendMode::kSubtract, opacity};
    case BlendKind::kMultiply: return {BlendMode::kMultiplyAlpha, opacity};
  }
  // Any other kind keeps the blend that is in force.
  return varur::GetBlendModeAndParam();
}

}  // namespace

// The members are set in the order the header declares them: the projection before the positions,
// and opacity_ and halfBody_ before blend_. upperBlend_ takes its mode from the number of the
// character's blend kind plus one, so renumbering either enum changes how half bodies are drawn.
SpritePainter::SpritePainter(const Game_Character& character, const Game_Map& map, int offsetY)
    : projection_(map.zoom),
      feet_(projection_.Zoomed(Point{character.GetScreenX(map), character.GetScreenY(map)} + map.pixelOffset)),
      groundY_(projection_.Zoomed(Point{0, character.GetScreenGroundY(map)} + map.pixelOffset).y),
      offsetY_(std::clamp(offsetY, -Game_Map::kFarthestPixel, Game_Map::kFarthestPixel)),
      jumpHeight_(std::max(character.GetJumpHeight(), 0)),
      opacity_(ShownOpacity(character)),
      halfBody_(IsHalfBody(character, map)),
      blend_(BlendFor(character.blend, halfBody_ ? opacity_ / kBushOpacityDivisor : opacity_)),
      upperBlend_{static_cast<BlendMode>(std::to_underlying(character.blend) + 1), opacity_} {}

bool SpritePainter::IsVisible(varur::Size cell) const {
  const int chip = ChipSize();
  const int width = projection_.Zoomed(cell.width);
  const int height = projection_.Zoomed(cell.height);
  // The lower test uses the ground and not the feet, and allows four tiles above the screen.
  return opacity_ > 0 && feet_.x + width >= -chip && feet_.x - width <= ViewSize().width + chip &&
         groundY_ >= -4 * chip && feet_.y - height <= ViewSize().height + chip;
}

void SpritePainter::DrawShadow(int graph, varur::Size cell) const {
  const int halfWidth = projection_.Zoomed(cell.width / 2);
  // The limits keep a high jump from turning the shadow inside out sideways. A cell 32 wide and a
  // jump of 40 give insets of 10 and 5, leaving a width of 12.
  const int insetX = std::min(jumpHeight_ / 4, halfWidth * 4 / 5);
  const int insetY = std::min(jumpHeight_ / 8, halfWidth / 2);
  const int bottom = groundY_ + offsetY_;
  const Rect target = {feet_.x - halfWidth + insetX, bottom - projection_.Zoomed(cell.height) + insetY,
                       feet_.x + halfWidth - insetX, bottom - insetY};
  SetBlend(blend_);
  varur::DrawGraphStretched(projection_.Scaled(target), graph, true);
}

void SpritePainter::DrawCell(int graph, varur::Size cell) const {
  const int halfWidth = projection_.Zoomed(cell.width / 2);
  const int left = feet_.x - halfWidth;
  const int bottom = feet_.y + offsetY_;
  const int top = bottom - projection_.Zoomed(cell.height);

  if (halfBody_) {
    // With tiles of 32 pixels and a cell 48 high, source rows 32 to 48 are in the bush and rows 0
    // to 32 above it. Both parts share the waist, so the zoom opens no gap. A cell no higher than
    // half a tile is all in the bush, and DrawPart skips the empty upper part.
    const int sunkRows = std::min(ChipSize() / 2, cell.height);
    const int cut = cell.height - sunkRows;
    const int waist = bottom - projection_.Zoomed(sunkRows);
    const int right = left + projection_.Zoomed(cell.width);
    DrawPart(graph, {0, cut, cell.width, cell.height}, {left, waist, right, bottom}, blend_);
    DrawPart(graph, {0, 0, cell.width, cut}, {left, top, right, waist}, upperBlend_);
    return;
  }
  SetBlend(blend_);
  if (projection_.IsIdentity()) {
    varur::DrawGraphAt({left, top}, graph, true);
  } else {
    varur::DrawGraphStretched(projection_.Scaled({left, top, feet_.x + halfWidth, bottom}), graph, true);
  }
}

void SpritePainter::DrawPart(int graph, const Rect& source, const Rect& target, Blend blend) const {
  if (source.Empty()) return;
  SetBlend(blend);
  if (projection_.IsIdentity()) {
    varur::DrawGraphSourceRect(target.Origin(), source, graph, true);
  } else {
    // The stretched draw takes a whole graph, so the part becomes a temporary one, released on
    // return.
    const varur::OwnedHandle part(varur::DeriveGraphFromRect(source, graph));
    varur::DrawGraphStretched(projection_.Scaled(target), part.Get(), true);
  }
}

void SpritePainter::BeginDimmedCoat(Rgb offset) const {
  // Expects channels of zero or less: -55 gives a brightness of 200.
  varur::SetBrightnessColor(255 + offset.red, 255 + offset.green, 255 + offset.blue);
}

void SpritePainter::BeginAddedCoat(Rgb offset) {
  varur::SetBrightnessColor(offset.red, offset.green, offset.blue);
  // This replaces the character's own blend for good, so draw the shadow and the dimmed coat
  // first.
  blend_ = {BlendMode::kAdd, halfBody_ ? 255 : opacity_};
  upperBlend_ = {BlendMode::kAdd, opacity_};
}

}  // namespace kest
