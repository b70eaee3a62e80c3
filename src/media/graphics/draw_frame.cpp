/*
 * Brackets a draw with masking and subtract emulation, and works out the bounds and sines that
 * draws need. DrawBracket does the opening half in its constructor and the closing half, in
 * reverse order, in its destructor, so the draw must happen while it lives.
 */
#include "media/graphics/draw_frame.h"

#include <algorithm>
#include <cmath>

namespace varur {
namespace {

// On a device that cannot subtract, white in that mode at full strength inverts the target.
void InvertArea(const Rect& area, BlendMode modeAfterwards) {
  const int param = GetBlendModeAndParam().param;
  const Rgba bright = GetBrightnessColor();
  SetBrightnessColor(255, 255, 255);
  SetBlendModeAndParam(BlendMode::kSubtract, 255);
  GetDrawState().backend->FillRectangle(area, MakeScreenColorCode(255, 255, 255));
  SetBrightnessColor(bright.red, bright.green, bright.blue);
  SetBlendModeAndParam(modeAfterwards, param);
}

}  // namespace

// Both flags are kept because InvertArea changes the blend mode, and asking again at the end would
// give another answer.
DrawBracket::DrawBracket(const Rect& area, bool hardware)
    : area_(ClipRectToRect(area, GetDrawState().clip)),
      masked_(GetDrawState().maskedDrawing),
      emulated_(NeedsSubtractEmulation(hardware)) {
  if (masked_) BeginMaskedDraw(area_);
  // Inverting, adding and inverting again subtracts: a target of 200 and a source of 50 go 55,
  // 105, 150.
  if (emulated_) InvertArea(area_, BlendMode::kSubtractByAdding);
}

DrawBracket::~DrawBracket() {
  if (emulated_) InvertArea(area_, BlendMode::kSubtract);
  if (masked_) EndMaskedDraw(area_);
}

Rect AreaAround(std::initializer_list<PointF> points, float margin) {
  const auto [left, right] = std::ranges::minmax(points, {}, &PointF::x);
  const auto [top, bottom] = std::ranges::minmax(points, {}, &PointF::y);
  return Truncate(RectF{left.x - margin, top.y - margin, right.x + margin + 1, bottom.y + margin + 1});
}

Rect TruncatedBounds(std::initializer_list<PointF> points, int lowStart) {
  Rect bounds{lowStart, lowStart, 0, 0};
  for (const PointF point : points) {
    const Point at = Truncate(point);
    bounds = {std::min(bounds.left, at.x), std::min(bounds.top, at.y), std::max(bounds.right, at.x),
              std::max(bounds.bottom, at.y)};
  }
  return bounds;
}

SinCos<float> SinCosByTable(float angle) {
  constexpr float kTabledRadians = 10;
  constexpr float kStepsPerRadian = 10430.378f;
  // Written as a negation so that NaN also takes the exact path.
  if (!(std::abs(angle) <= kTabledRadians)) return SinCosFloat(angle);
  // A full turn is 65536 steps, so pi / 2 becomes step 16384.
  const int step = static_cast<int>(std::lrint(angle * kStepsPerRadian));
  return {TableSin(step), TableCos(step)};
}

}  // namespace varur
