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

DeviceReading::Mouse ReadMouse() {
  const std::bitset<3> buttons = varur::GetMouseButtonBits();
  return {varur::GetMouseCursorPosition(), {buttons[0], buttons[1], buttons[2]}, varur::GetMouseWheelDelta()};
}

DeviceReading ReadDevices(const EnabledInput& enabled) {
  DeviceReading devices{.windowActive = varur::IsWindowActive()};
  if (static bool deadZoneSet = false; !std::exchange(deadZoneSet, true)) varur::SetPadDeadZone(kPad1, kPadDeadZone);
  if (devices.windowActive && enabled.pad) devices.pad = ReadPad();
  for (int scanCode = 0; const bool down : varur::GetAllKeyStates()) devices.keys[scanCode++] = down;
  if (devices.windowActive && enabled.mouse) devices.mouse = ReadMouse();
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
  const DeviceReading devices = ReadDevices(input.enabled);
  UpdateInput(input, devices, settings, replay);
  if (!settings.mouseCursorShown && !replay.Playing())
    HidePointerOverScreen(devices.windowActive, input.mouse.unclamped.y);
}

void CheckHatIsCentred(InputState& input) { input.hatUsable = ReadRawPad().hats[0] == varur::kHatCentred; }

}  // namespace kest
