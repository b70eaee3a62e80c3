// The mask screen as the drawing code sees it. While masked drawing is on, drawing goes into a work copy of the
// target: a draw first copies its area there, and afterwards copies back what the mask lets through.
#pragma once

#include <cstdint>

#include "media/base/buffer.h"
#include "media/base/geometry.h"
#include "media/graphics/mask.h"

namespace varur {

struct MaskPlane {
  std::uint8_t* Row(int y) { return bytes.data() + std::ptrdiff_t{y} * pitch; }
  const std::uint8_t* Row(int y) const { return bytes.data() + std::ptrdiff_t{y} * pitch; }
  Rect Bounds() const { return Rect::At({}, size); }

  // All zero. False when memory runs out.
  [[nodiscard]] bool Allocate(Size newSize);

  Size size;
  int pitch = 0;  // a multiple of 4
  TrackedBuffer<std::uint8_t> bytes;
};

// The pairs nest; only the outermost does anything.
void BeginMaskedDraw(const Rect& area);
void EndMaskedDraw(const Rect& area);

// For model draws: opens a masked draw over the whole clip rectangle, unless one is open, and leaves it open until
// something else is drawn, cleared, clipped or shown.
void OpenPendingMaskedArea();
void ClosePendingMaskedArea();

// Around the loss of a device. The mask comes back all open.
void ReleaseMaskScreenTextures();
int RestoreMaskScreen();

// Switches masked drawing off for as long as it lives.
class [[nodiscard]] MaskSuspension {
 public:
  MaskSuspension();
  MaskSuspension(const MaskSuspension&) = delete;
  MaskSuspension& operator=(const MaskSuspension&) = delete;
  ~MaskSuspension();

 private:
  bool wasOn_;
};

// The rest is for the graphics system itself.
void InitializeMaskSystem();
void TerminateMaskSystem();
void ResetMaskScreen();

// Grows the mask screen, if there is one, to cover a new draw target.
int FitMaskScreenTo(Size target);

int CombineIntoMaskScreen(Point at, const MaskPlane& stamp, MaskCombine mode);

}  // namespace varur
