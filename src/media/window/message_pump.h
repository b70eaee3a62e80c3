// The message pump, for the library's own waits. Programs call PumpWindowMessages.
#pragma once

namespace varur {

// Handles the waiting messages, then gives every module its turn. While the window is inactive and the program does
// not run while inactive, it stays in here. -1 once the program is to end.
int PumpWindowMessagesCore();

// Pumps until the window is active again, unless the program runs while inactive. -1 if it is to end meanwhile.
// Cheap when there is nothing to wait for. Other threads than the main one never wait.
int WaitWhileInactive();

// While one exists, WaitWhileInactive returns at once. For drawing that must go on in an inactive window: presenting,
// repainting, restoring.
class [[nodiscard]] InactiveWaitSuppression {
 public:
  InactiveWaitSuppression();
  InactiveWaitSuppression(const InactiveWaitSuppression&) = delete;
  InactiveWaitSuppression& operator=(const InactiveWaitSuppression&) = delete;
  ~InactiveWaitSuppression();
};

// While one exists, the pump returns 0 at once. For a step of the pump that must not be entered a second time.
class [[nodiscard]] PumpBlock {
 public:
  PumpBlock();
  PumpBlock(const PumpBlock&) = delete;
  PumpBlock& operator=(const PumpBlock&) = delete;
  ~PumpBlock();

 private:
  bool wasBlocked_;
};

}  // namespace varur
