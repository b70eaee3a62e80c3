/*
 * Holds the one mask screen and steers drawing through it. RouteDrawing points drawing at the work
 * copy while masking is on and a plane exists, and at the real target otherwise. BeginMaskedDraw
 * fills the work copy from the target, and EndMaskedDraw writes back the pixels whose mask byte is
 * 0. The state is shared through `screen` and the global DrawState, so a change of plane or switch
 * has to close the pending area first and route again afterwards.
 */
#include "media/graphics/mask_screen.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "media/base/log.h"
#include "media/graphics/backend.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/mask.h"
#include "media/graphics/software_painter.h"
#include "media/graphics/system.h"
#include "media/window/message_pump.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// `created` without a plane is the state between ReleaseMaskScreenTextures and RestoreMaskScreen;
// `enabled` survives it, so that the switch comes back as it was.
struct MaskScreen {
  bool HasPlane() const { return !plane.bytes.empty(); }

  bool created = false;  // stays set while a lost device has taken the plane along
  int enabled = 1;       // as last given: any value other than 0 is on
  // Set while a masked draw begun by OpenPendingMaskedArea still waits for its end. That draw
  // counts in openDraws too.
  bool areaPending = false;
  int openDraws = 0;
  MaskPlane plane;
  MemImg work;  // in software drawing
};

MaskScreen screen;

// Has to run after every change of `enabled` or the plane. The batch is flushed first, so that
// drawing already queued still goes out by the old route.
void RouteDrawing() {
  const bool masked = screen.enabled != 0 && screen.HasPlane();
  FlushDrawBatch();
  state.maskedDrawing = masked;
  if (state.backend) {
    state.backend->ApplyMaskTarget();
  } else {
    state.softwareTarget = masked ? &screen.work : &GetDrawTargetImage();
  }
}

// The work image needs no old contents: every masked draw first fetches its area from the target.
int CreateWorkImage(Size size) {
  std::optional<MemImg> work = MemImg::Setup(size, GetScreenImages().screen.Layout());
  if (!work) return AddLogTextFail(u"マスク用 MemImg の作成に失敗しました");
  screen.work = std::move(*work);
  return 0;
}

// Makes the mask screen, or grows it with its contents. It never shrinks.
int CreateMaskScreenBuffers(Size wanted) {
  // Each side grows on its own: a plane of 640 x 480 asked to cover 512 x 512 becomes 640 x 512.
  // The added part is open, because Allocate gives zeros.
  const MaskPlane& old = screen.plane;
  const Size size{std::max(wanted.width, old.size.width), std::max(wanted.height, old.size.height)};
  if (size == old.size) return 0;

  MaskPlane plane;
  if (!plane.Allocate(size)) return -1;
  for (int y = 0; y < old.size.height; ++y) std::copy_n(old.Row(y), old.size.width, plane.Row(y));
  // The new plane replaces the old one only once its textures or work image exist, so a failure
  // leaves the old mask in place.
  if ((state.backend ? state.backend->CreateMaskTextures(plane) : CreateWorkImage(size)) < 0) return -1;
  screen.plane = std::move(plane);
  return 0;
}

// Clipping to the plane as well as the clip rectangle keeps every row and column taken from the
// result inside the mask's bytes.
Rect OnPlane(const Rect& area) { return ClipRectToRect(ClipRectToRect(area, state.clip), screen.plane.Bounds()); }

// Copies raw bytes, so the work image and the target must have the same layout.
template <std::size_t PixelBytes>
void CopyWhereOpen(const Rect& area, MemImg& target) {
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* const mask = screen.plane.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      if (mask[x] == 0) std::memcpy(target.At(x, y), screen.work.At(x, y), PixelBytes);
    }
  }
}

// A target of another layout than the screen's, such as a graph with alpha, takes each open run converted.
void ConvertWhereOpen(const Rect& area, MemImg& target) {
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* const mask = screen.plane.Row(y);
    // Mask bytes 0, 0, 255, 0 give two conversions, of columns 0 to 1 and of column 3.
    for (int x = area.left; x < area.right;) {
      if (mask[x] != 0) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < area.right && mask[x] == 0) ++x;
      target.CopyConvert(screen.work, {start, y, x, y + 1}, {start, y});
    }
  }
}

void CompositeInSoftware(const Rect& area) {
  MemImg& target = GetDrawTargetImage();
  if (target.Layout() != screen.work.Layout()) {
    ConvertWhereOpen(area, target);
  } else if (target.BytesPerPixel() == 2) {
    CopyWhereOpen<2>(area, target);
  } else if (target.BytesPerPixel() == 4) {
    CopyWhereOpen<4>(area, target);
  }
}

// As only 0 is open, kOr can close pixels but never open one, and kAnd the reverse. With 0xF0 in
// place and a stamp of 0x0F, kAnd gives 0 and opens the pixel, while kOr gives 0xFF.
std::uint8_t Combine(std::uint8_t existing, std::uint8_t stamp, MaskCombine mode) {
  switch (mode) {
    case MaskCombine::kAnd: return existing & stamp;
    case MaskCombine::kOr: return existing | stamp;
    case MaskCombine::kCopy: return stamp;
  }
  return existing;
}

// Software drawing has nothing to upload, since it reads the plane itself when compositing.
int UploadPlane(const Rect& area) { return state.backend ? state.backend->UpdateMaskTexture(screen.plane, area) : 0; }

}  // namespace

// Rows are padded to a multiple of 4: a width of 5 gives a pitch of 8. The byte count is worked
// out in 64 bits and rejected if it is negative or too large. Size and pitch change only after the
// allocation has succeeded.
bool MaskPlane::Allocate(Size newSize) {
  const int newPitch = (newSize.width + 3) & -4;
  const auto count = std::int64_t{newPitch} * newSize.height;
  if (!std::in_range<std::size_t>(count) || !bytes.AllocateZeroed(static_cast<std::size_t>(count))) return false;
  size = newSize;
  pitch = newPitch;
  return true;
}

int SetupMaskScreen() {
  if (!IsGraphicsStarted()) return -1;
  WaitWhileInactive();
  // Has to be set before RestoreMaskScreen, which does nothing without it. If that fails,
  // ReleaseMaskScreen clears it again.
  screen.created = true;
  if (RestoreMaskScreen() == 0) return EnableMaskScreen(true);
  ReleaseMaskScreen();
  return -1;
}

int ReleaseMaskScreen() {
  if (!IsGraphicsStarted()) return -1;
  EnableMaskScreen(false);
  ReleaseMaskScreenTextures();
  screen.created = false;
  return 0;
}

void ResetMaskScreen() {
  ReleaseMaskScreen();
  screen = {};
}

// The pending area is closed under the old setting. EndMaskedDraw does nothing once masked drawing
// is off, so switching first would lose what was drawn into the work copy.
int EnableMaskScreen(int enabled) {
  if (!screen.HasPlane()) return -1;
  ClosePendingMaskedArea();
  screen.enabled = enabled;
  RouteDrawing();
  return 0;
}

int GetMaskScreenEnabled() { return screen.enabled; }

int ClearMaskScreenTo(bool holdBack) {
  WaitWhileInactive();
  if (!screen.HasPlane()) return -1;
  const Rect rows{0, 0, screen.plane.size.width, std::min(state.targetSize.height, screen.plane.size.height)};
  // One fill covers whole rows with their padding, as they lie one after another. The clip
  // rectangle plays no part, and rows below the draw target keep their values.
  std::fill(screen.plane.Row(0), screen.plane.Row(rows.bottom), holdBack ? 0xFF : 0);
  return UploadPlane(rows);
}

int CombineIntoMaskScreen(Point at, const MaskPlane& stamp, MaskCombine mode) {
  const Rect area = OnPlane(Truncate(RectF::At(ToFloat(at), ToFloat(stamp.size))));
  if (area.Empty()) return 0;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint8_t* const row = screen.plane.Row(y) + area.left;
    // Skips the part of the stamp that was clipped away: a stamp at x = 10 clipped at 12 is read
    // from its column 2.
    std::transform(row, row + area.Width(), stamp.Row(y - at.y) + (area.left - at.x), row,
                   [mode](std::uint8_t existing, std::uint8_t value) { return Combine(existing, value, mode); });
  }
  return UploadPlane(area);
}

void BeginMaskedDraw(const Rect& area) {
  // A waiting model goes first, through a masked area of its own, so that the copy below cannot cover it.
  FlushPendingModelDraw();
  ClosePendingMaskedArea();
  const Rect clipped = OnPlane(area);
  // The count goes up even when there is nothing to copy, so that each EndMaskedDraw still matches
  // its begin.
  if (++screen.openDraws != 1 || !state.maskedDrawing || clipped.Empty()) return;
  if (state.backend) {
    state.backend->BeginMaskedDraw(clipped);
  } else {
    screen.work.CopyConvert(GetDrawTargetImage(), clipped, clipped.Origin());
  }
}

// Works the clipped area out afresh, so the area, the clip rectangle and the masking must be the
// same as at the matching BeginMaskedDraw.
void EndMaskedDraw(const Rect& area) {
  const Rect clipped = OnPlane(area);
  if (--screen.openDraws != 0 || !state.maskedDrawing || clipped.Empty()) return;
  if (state.backend) {
    state.backend->EndMaskedDraw(clipped);
  } else {
    CompositeInSoftware(clipped);
  }
}

void OpenPendingMaskedArea() {
  if (!state.maskedDrawing || screen.areaPending) return;
  BeginMaskedDraw(state.clip);
  // Set only after BeginMaskedDraw, which closes a pending area and would otherwise end this one
  // at once.
  screen.areaPending = true;
}

void ClosePendingMaskedArea() {
  // Uses the current clip rectangle, so this has to run before that changes. The flag is cleared
  // first, so that a further call finds nothing to close.
  if (std::exchange(screen.areaPending, false)) EndMaskedDraw(state.clip);
}

// The order matters: the pending area still needs the plane, and the work image may go only after
// RouteDrawing has turned the software target away from it.
void ReleaseMaskScreenTextures() {
  if (!screen.HasPlane()) return;
  ClosePendingMaskedArea();
  screen.plane = {};
  RouteDrawing();
  screen.work.Release();
  if (state.backend) state.backend->ReleaseMaskTextures();
}

// The plane has to cover both the screen and the current draw target, which may each be larger in
// one direction. Without a mask screen this succeeds and does nothing.
int RestoreMaskScreen() {
  if (!screen.created) return 0;
  if (FitMaskScreenTo(GetScreenSizeOrDefault()) < 0 || FitMaskScreenTo(state.targetSize) < 0) return -1;
  return EnableMaskScreen(screen.enabled);
}

int FitMaskScreenTo(Size target) { return screen.created && target != Size{} ? CreateMaskScreenBuffers(target) : 0; }

// Looks at whether drawing really is masked, so a suspension inside another one does nothing and
// leaves the switching on to the outer one.
MaskSuspension::MaskSuspension() : wasOn_(state.maskedDrawing) {
  if (wasOn_) EnableMaskScreen(false);
}

MaskSuspension::~MaskSuspension() {
  if (wasOn_) EnableMaskScreen(true);
}

}  // namespace varur
