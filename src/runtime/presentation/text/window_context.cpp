/*
 * Bounds window positions and turns a count of updates into a cell of a window image. Load cuts
 * the image by the frame count from the database, Step moves the counter, and FirstCellOfFrame
 * reads it.
 */
#include "runtime/presentation/text/window_context.h"

#include <algorithm>
#include <utility>

namespace kest {
namespace {

constexpr int kFarthestWindow = 1 << 24;
constexpr int kUpdatesPerFrame = 5;
constexpr int kFrameCountItem = 1;
constexpr int kMostFrames = 1 << 16;  // More than any image has rows.

}  // namespace

Point KeptInReach(Point position) {
  return {std::clamp(position.x, -kFarthestWindow, kFarthestWindow),
          std::clamp(position.y, -kFarthestWindow, kFarthestWindow)};
}

void WindowAnimation::Load(const Database& system, WindowImage image, CellCounts cells) {
  const int row = std::to_underlying(image);
  // At least 1, since Step divides by it.
  frameCount_ = std::clamp(system.GetInt(system_type::kWindowImages, row, kFrameCountItem), 1, kMostFrames);
  cellsPerFrame_ = cells.across * cells.down;
  image_ = LoadDividedGraphic(system.GetFileName(system_type::kWindowImages, row),
                              {cells.across, cells.down * frameCount_}, IfImageMissing::kStaySilent);
}

void WindowAnimation::Step() { counter_ = (counter_ + 1) % (frameCount_ * kUpdatesPerFrame); }

int WindowAnimation::FirstCellOfFrame() const {
  // With 3 frames of 9 cells, counter 7 gives frame 1 and cell 9.
  return std::min(counter_ / kUpdatesPerFrame, frameCount_ - 1) * cellsPerFrame_;
}

}  // namespace kest
