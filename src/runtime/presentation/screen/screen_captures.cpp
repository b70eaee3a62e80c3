/*
 * Copies the screen into a soft image and makes a graph from it, one pair per slot. The soft image
 * is kept so that RestoreGraphs can make the graph again without a new capture.
 */
#include "runtime/presentation/screen/screen_captures.h"

#include "media/graphics/soft_image.h"
#include "runtime/support/game_profile.h"

namespace kest {

using varur::OwnedHandle;

bool ScreenCaptures::CaptureScreen(ScreenState& screen, CaptureSlot slot) {
  auto& [image, graph] = slots_[static_cast<int>(slot)];
  CaptureFlags& flags = screen.Capture(slot);
  // With no graph yet, the capture is taken whatever the flags say. Otherwise it needs a request,
  // and takenThisFrame holds back a second one.
  if (graph && (!flags.requested || flags.takenThisFrame)) return false;

  if (!image) image = OwnedHandle(varur::CreateXrgb8SoftImage(ScreenRect().Extent()));
  varur::CaptureScreenToSoftImage(ScreenRect(), image.Get());
  graph = OwnedHandle(varur::ConvertSoftImageToGraph(image.Get()));
  flags = {.requested = false, .takenThisFrame = true};
  return true;
}

void ScreenCaptures::RestoreGraphs() {
  for (auto& [image, graph] : slots_) {
    if (image) graph = OwnedHandle(varur::ConvertSoftImageToGraph(image.Get()));
  }
}

}  // namespace kest
