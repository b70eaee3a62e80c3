// Screen transitions: a still of the old screen fades away over the new one, evenly or as a rule image leads.
#pragma once

#include <memory>
#include <string>

#include "media/base/owned_handle.h"
#include "runtime/data/database.h"

namespace kest {

class ScreenTransition {
 public:
  // At start-up, and whenever the screen's graphs were lost.
  void CreateTransitionBuffers();

  // Asked for in place of a row, it loads the chosen rule image again and keeps the timing.
  static constexpr int kReloadRule = -2;

  // For the transitions to come. `rule` is a row of the rule images, and another negative one gives an even fade. A row
  // whose image cannot be loaded still leads its transition: the old screen stays whole until it ends. Frames are
  // counted at 60 a second.
  void SetTransitionRule(const Database& system, int rule, int frames, int option);
  // After the screen's graphs were lost.
  void ReloadTransitionRule();

  // Takes the still from the draw target. While a transition runs, the new one follows it instead.
  void Start();
  // Once a frame, whether or not a transition runs.
  void Update();
  void DrawTransition();

  bool Active() const { return active_; }
  int Frames() const { return frames_; }
  int Option() const { return option_; }

  // A second screen-sized graph, which stands in for the map while that is hidden.
  void CaptureSubstituteScreen();
  int SubstituteScreen() const { return substitute_.Get(); }

 private:
  // A running transition holds on to its rule when the next one is chosen.
  using SharedRule = std::shared_ptr<const varur::OwnedHandle>;

  void Run(int frames);

  std::string ruleImagePath_;
  SharedRule rule_;
  bool useAlpha_ = true;
  int frames_ = 20;
  int option_ = 0;

  varur::OwnedHandle still_;
  varur::OwnedHandle substitute_;

  bool active_ = false;
  bool recaptureRequest_ = false;
  int counter_ = 20;
  SharedRule runningRule_;
  bool runningAlpha_ = true;
  int runningRemaining_ = -1;
  int runningDuration_ = -1;
};

}  // namespace kest
