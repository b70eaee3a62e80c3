/*
 * Clears counts, directions, positions and what commands have set, leaving the buttons' own flags
 * for the next poll to compare with.
 */
#include "runtime/support/input_state.h"

namespace kest {

void ResetInputState(InputState& input) {
  input.decideRepeat = input.cancelRepeat = false;
  // A decide key kept down restarts at heldFrames 1 in the next poll.
  input.decide.heldFrames = input.cancel.heldFrames = 0;
  input.fourWay = input.vertical = input.horizontal = {};
  input.eightWay = {.held = input.eightWay.held};
  input.keys = input.previousKeys = {};
  input.mouse.position = input.mouse.delta = {};
  input.mouse.wheel = 0;
  input.pad = {.leftTrigger = 0, .rightTrigger = 0};
  input.hatDirection = input.lastStraightHat = varur::kHatCentred;
  input.hatUsable = true;
  input.forced = {};
  input.enabled = {};
}

}  // namespace kest
