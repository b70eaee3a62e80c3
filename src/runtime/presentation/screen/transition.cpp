/*
 * Fades from a still of the old picture to the new one. SetTransitionRule prepares the next
 * transition; Start copies the draw target and takes over those settings; Update then counts down,
 * and DrawTransition lays the still over the scene with a falling share until it ends. The running
 * rule is held apart from the prepared one, so new settings do not disturb a transition under way.
 */
#include "runtime/presentation/screen/transition.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_load.h"
#include "runtime/support/game_paths.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

using varur::BlendMode;
using varur::OwnedHandle;

constexpr int kLowestCount = -10;
constexpr int kSoftEdgeLevels = 64;

// The screen, cut down to whole game pixels.
varur::Rect BufferRect() { return {0, 0, ViewSize().width * DrawScale(), ViewSize().height * DrawScale()}; }

OwnedHandle MakeBuffer() { return OwnedHandle(varur::CreateBlankGraph(BufferRect().Extent())); }

void CaptureInto(OwnedHandle& buffer) {
  // Makes a missing buffer, so a capture does not depend on CreateTransitionBuffers having run.
  if (!buffer) buffer = MakeBuffer();
  varur::CopyDrawTargetRectToGraph(BufferRect(), buffer.Get());
}

int CountedDown(int count) { return std::max(count - FrameDivisor(), kLowestCount); }

}  // namespace

void ScreenTransition::CreateTransitionBuffers() {
  still_ = MakeBuffer();
  substitute_ = MakeBuffer();
}

void ScreenTransition::SetTransitionRule(const Database& system, int rule, int frames, int option) {
  // Loads the image of the current path again and leaves the frames and the option alone.
  if (rule == kReloadRule) return ReloadTransitionRule();
  const std::string fileName = rule >= 0 ? system.GetFileName(system_type::kRuleImages, rule) : "";
  // A negative rule means a plain fade. A row without a usable file is still no plain fade: it
  // runs with -1 in place of the rule's graph.
  useAlpha_ = rule < 0;
  ruleImagePath_ = useAlpha_ || fileName.empty() ? "" : ResolveGamePath(fileName, PathUse::kAsset).value_or("");
  frames_ = std::max(frames, 0);
  option_ = option;
  ReloadTransitionRule();
}

void ScreenTransition::ReloadTransitionRule() {
  // Gives up only this reference; a running transition shares the old graph and keeps it until it
  // ends.
  rule_.reset();
  if (!ruleImagePath_.empty()) rule_ = std::make_shared<OwnedHandle>(varur::LoadBlendImageGraph(ruleImagePath_));
}

void ScreenTransition::Start() {
  if (active_) {
    // Waits for the running transition to end. The one that follows repeats the running rule and
    // duration, not those set since.
    recaptureRequest_ = true;
    return;
  }
  runningRule_ = rule_;
  runningAlpha_ = useAlpha_;
  Run(frames_);
}

void ScreenTransition::Run(int frames) {
  CaptureInto(still_);
  active_ = true;
  counter_ = runningRemaining_ = runningDuration_ = frames;
}

void ScreenTransition::Update() {
  counter_ = CountedDown(counter_);
  // Stays one step below the counter until both reach the lowest count: with a step of 1, a start
  // of 10 gives 9 and 8.
  runningRemaining_ = CountedDown(counter_);
}

void ScreenTransition::DrawTransition() {
  if (!active_) return;
  varur::SetBrightnessColor(255, 255, 255);
  if (runningRemaining_ >= 0 && runningDuration_ > 0) {
    // With 8 of 10 frames left the share is 204: a plain fade draws the still at 204, and a rule
    // gets the border 51. The frames have no upper limit, so the product needs 64 bits.
    const int share = static_cast<int>(std::int64_t{runningRemaining_} * 255 / runningDuration_);
    if (!runningAlpha_) {
      const int rule = runningRule_ ? runningRule_->Get() : -1;
      varur::SetBlendModeAndParam(BlendMode::kAlpha, 255);
      varur::DrawGraphThroughBlendGraph({}, still_.Get(), false, rule, 255 - share, kSoftEdgeLevels);
    } else {
      varur::SetBlendModeAndParam(BlendMode::kAlpha, share);
      varur::DrawGraphAt({}, still_.Get(), false);
    }
  } else if (std::exchange(recaptureRequest_, false)) {
    // Takes its still from what has been drawn up to this point in the frame.
    Run(runningDuration_);
  } else {
    active_ = false;
    runningRule_.reset();
  }
}

void ScreenTransition::CaptureSubstituteScreen() { CaptureInto(substitute_); }

}  // namespace kest
