// The steps that surround every draw: the checks, the choice between device and software renderer, masking, and the
// emulation of subtractive blending.
#pragma once

#include <initializer_list>

#include "media/base/numeric.h"
#include "media/graphics/backend.h"
#include "media/graphics/camera.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/software_painter.h"
#include "media/window/message_pump.h"

namespace varur {

// A device that cannot subtract adds instead, between two inversions of the area.
inline bool NeedsSubtractEmulation(bool hardware) {
  const DrawState& state = GetDrawState();
  return hardware && state.blend.mode == BlendMode::kSubtract && !state.device.subtractBlend;
}

// While one exists, what is drawn inside `area` is masked and its subtraction emulated, as far as either is needed.
class [[nodiscard]] DrawBracket {
 public:
  DrawBracket(const Rect& area, bool hardware);
  DrawBracket(const DrawBracket&) = delete;
  DrawBracket& operator=(const DrawBracket&) = delete;
  ~DrawBracket();

 private:
  Rect area_;
  bool masked_;
  bool emulated_;
};

// Calls `draw(Painter&)`. `area()` must cover all that it may touch, and is asked only if a bracket is needed.
int RunDraw(bool hardware, auto area, auto draw) {
  DrawState& state = GetDrawState();
  if (hardware && !state.transforms.in2D) Set2DTransform();
  Painter& painter = hardware ? *state.backend : GetSoftwarePainter();
  if (!state.maskedDrawing && !NeedsSubtractEmulation(hardware)) return draw(painter);
  const DrawBracket bracket(area(), hardware);
  return draw(painter);
}

// False when there is nowhere to draw, which is no error; otherwise waits for an inactive window first.
inline bool ReadyToDraw() {
  if (GetDrawState().clip.Empty()) return false;
  WaitWhileInactive();
  return true;
}

// For the corners of quads, which a device takes as they come: where they must lie for texels to land on pixels.
inline PointF OnPixelGrid(PointF at) {
  return GetDrawState().backend && !GetDrawState().device.noHalfPixelOffset ? at - PointF{0.5f, 0.5f} : at;
}

// The pixels that the points touch, and `margin` more on every side.
Rect AreaAround(std::initializer_list<PointF> points, float margin = 0);
inline Rect AreaAround(const Quad& quad, float margin = 0) {
  return AreaAround({quad.topLeft, quad.topRight, quad.bottomRight, quad.bottomLeft}, margin);
}

// The extremes of the truncated points, running from `lowStart` down on the left and top and from 0 up on the right
// and bottom, as the draw rectangles of quads, batches and triangles are measured.
Rect TruncatedBounds(std::initializer_list<PointF> points, int lowStart = 0x0FFFFFFF);
inline Rect TruncatedBounds(const Quad& quad) {
  return TruncatedBounds({quad.topLeft, quad.topRight, quad.bottomRight, quad.bottomLeft});
}

// From the sine table for angles of -10 to 10 radians, and exactly beyond.
SinCos<float> SinCosByTable(float angle);

}  // namespace varur
