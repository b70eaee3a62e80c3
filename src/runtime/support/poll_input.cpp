#include "runtime/support/poll_input.h"

#include <utility>

#include "media/input/input.h"
#include "media/window/window.h"
#include "runtime/support/input_update.h"

namespace kest {
namespace {

using varur::kPad1;

constexpr double kPadDeadZone = 0.15;
constexpr int kLeastTriggerPull = 10;

varur::PadRawState ReadRawPad() { return varur::GetPadRawState(kPad1).value_or(varur::PadRawState()); }

PadState ReadPad() {
  const std::uint32_t bits = varur::GetPadButtonBits(kPad1);
  const varur::PadRawState raw = ReadRawPad();
  PadState pad{.bits = bits, .x = raw.x, .y = raw.y, .z = raw.z, .rx = raw.rx, .ry = raw.ry, .hat = raw.hats[0]};
  if (const auto xinput = varur::GetPadXInputState(kPad1)) {
    pad.leftTrigger = xinput->leftTrigger;
    pad.rightTrigger = xinput->rightTrigger;
  }
  if (pad.leftTrigger >= kLeastTriggerPull) pad.bits |= kLeftTriggerBit;
  if (pad.rightTrigger >= kLeastTriggerPull) pad.bits |= kRightTriggerBit;
  return pad;
}

// A wheel that a command sets is left unread, so that what the player turns meanwhile comes in the next poll.
DeviceReading::Mouse ReadMouse(bool wheelForced) {
  const std::bitset<3> buttons = varur::GetMouseButtonBits();
  return {varur::GetMouseCursorPosition(),
          {buttons[0], buttons[1], buttons[2]},
          wheelForced ? 0 : varur::GetMouseWheelDelta()};
}

DeviceReading ReadDevices(const InputState& input) {
  DeviceReading devices{.windowActive = varur::IsWindowActive()};
  if (static bool deadZoneSet = false; !std::exchange(deadZoneSet, true)) varur::SetPadDeadZone(kPad1, kPadDeadZone);
  if (devices.windowActive && input.enabled.pad) devices.pad = ReadPad();
  for (int scanCode = 0; const bool down : varur::GetAllKeyStates()) devices.keys[scanCode++] = down;
  if (devices.windowActive && input.enabled.mouse) devices.mouse = ReadMouse(input.forced.wheel.has_value());
  return devices;
}

// A game that hides the pointer still has to show it on the title bar and in other windows.
void HidePointerOverScreen(bool windowActive, int y) {
  const bool visible = varur::GetMouseCursorVisible();
  const bool wanted = !windowActive || y < -1 || (y == -1 && visible);
  if (wanted != visible) varur::SetMouseCursorVisible(wanted);
}

}  // namespace

void PollInput(InputState& input, const InputSettings& settings, InputReplay& replay) {
  // A playback that is about to reset the game leaves the devices alone too, so nothing they hold is lost.
  if (replay.Playing() && replay.ResetRequested()) return;
  const DeviceReading devices = ReadDevices(input);
  UpdateInput(input, devices, settings, replay);
  if (!settings.mouseCursorShown && !replay.Playing())
    HidePointerOverScreen(devices.windowActive, input.mouse.unclamped.y);
}

void CheckHatIsCentred(InputState& input) { input.hatUsable = ReadRawPad().hats[0] == varur::kHatCentred; }

}  // namespace kest
