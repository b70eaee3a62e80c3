/*
 * Works out where coordinates must lie for this device to light the intended pixels. Calibration
 * tries one span start after another in the caller's conventions, draws a white circle on black
 * for each and reads two edge pixels back. The rotation anchor is plain arithmetic on the centre
 * and the size and touches no device.
 */
#include "media/d3d9/pixel_offsets.h"

#include <cmath>

#include "media/d3d9/draw_2d.h"
#include "media/graphics/graph_pixels.h"

namespace varur::d3d9 {
namespace {

bool CircleKeepsToItsPixels(Backend& backend) {
  constexpr Point kCenter{16, 16};
  constexpr int kRadius = 10;
  const auto isLit = [&](int offset) {
    return (GetDrawTargetPixelColor(kCenter + Point{offset, 0}).value_or(0) & 0xFFFFFF) != 0;
  };
  backend.FillRectangle(GetDrawState().clip, MakeScreenColorCode(0, 0, 0));
  backend.DrawCircle(kCenter, kRadius, MakeScreenColorCode(255, 255, 255), true);
  // With centre 16 and radius 10, x = 5 must stay dark and x = 26 must be lit.
  return !isLit(-kRadius - 1) && isLit(kRadius);
}

}  // namespace

DeviceConventions DefaultConventions() {
  return {.graphShift = kHalfPixelBack, .filledSpan = {{-0.5f, 0}, {-0.5f, 0}}};
}

void CalibratePixelOffset(Backend& backend, DeviceConventions& conventions) {
  for (const float start : {-0.5f, -0.1f, 0.0f}) {
    conventions.filledSpan.start.x = start;
    if (CircleKeepsToItsPixels(backend)) break;
  }
  backend.ClearDrawTarget(std::nullopt);
}

RotationAnchor SnapToPixelCenters(PointF center, Size size, bool scaled) {
  constexpr float kNoFraction = 1e-5f;
  const PointF whole = ToFloat(Truncate(center));
  const PointF middle{static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2};
  if (std::abs(center.x - whole.x) >= kNoFraction || std::abs(center.y - whole.y) >= kNoFraction) {
    return {whole, middle, EdgeAlignment::kJustAboveWhole};
  }
  const bool evenWidth = size.width % 2 == 0;
  const bool evenHeight = size.height % 2 == 0;
  if (scaled || (evenWidth && evenHeight)) return {whole + kHalfPixelBack, middle};
  // An unscaled 5x4 graph has its middle at (2.5, 2). Only the even height gives up half a pixel,
  // so (2.5, 1.5) is pinned to the whole centre.
  return {whole, middle - PointF{evenWidth ? 0.5f : 0, evenHeight ? 0.5f : 0}};
}

}  // namespace varur::d3d9
