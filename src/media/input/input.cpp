/*
 * Keeps one input state and answers the program's queries from it. Keyboard and pad queries first
 * wait for an active window and start input if need be, while mouse button, wheel and touch
 * queries give nothing when it is stopped. Window messages stock clicks, wheel turns and touches
 * in the same state. Stopping destroys all of it, but the dead zones and the choice of DirectInput
 * stay for the next start.
 */
#include "media/input/input.h"

#include <array>
#include <memory>
#include <utility>

#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/input/devices.h"
#include "media/input/input_events.h"
#include "media/input/pad.h"
#include "media/input/pointer_logs.h"
#include "media/window/desktop.h"
#include "media/window/message_pump.h"
#include "media/window/window.h"

namespace varur {
namespace {

struct InputState : TrackedObject {
  explicit InputState(std::unique_ptr<InputDevices> opened) : devices(std::move(opened)) {}

  // Must stay above `pads`: members are destroyed in reverse order, and no pad device may outlive
  // the object that listed it.
  std::unique_ptr<InputDevices> devices;
  TrackedVector<Pad> pads{TrackedAllocator<Pad>()};
  bool findingPads = false;
  KeyStates keys{};

  WheelCounter deviceWheel;
  WheelCounter messageWheel;
  WheelCounter messageHorizontalWheel;
  ClickLog clicks;
  TouchLog touches;
};

bool useDirectInput = false;
// By pad number less one. Settings, so they outlive the input state: a pad found again or later, and input stopped and
// started again (as a graphics device reset does), keep what the program asked for.
std::array<DeadZone, kMaxPads> deadZones = []<std::size_t... pad>(std::index_sequence<pad...>) {
  return std::array{((void)pad, kDefaultDeadZone)...};
}(std::make_index_sequence<kMaxPads>());
std::unique_ptr<InputState> input;

// What comes before every keyboard and pad query. False when there is nothing to ask.
bool PrepareQuery() {
  WaitWhileInactive();
  if (!input && !IsWindowClosingForDisplayChange()) StartInputDevices();
  return input != nullptr;
}

Pad* FindPad(int number) {
  if (!PrepareQuery()) return nullptr;
  // 0x1001 gives index 0, while 0x1000 alone gives -1 and so no pad. The pointer holds only until
  // the pads are listed anew or released.
  const int index = (number & ~kPadWithKeyboard) - kPad1;
  return index >= 0 && index < std::ssize(input->pads) ? &input->pads[index] : nullptr;
}

// A reading carries only the turn since the one before, so every reading has to pass through here;
// a mere button query would otherwise lose wheel movement. Needs `input` to be set.
MouseReading ReadMouse() {
  const MouseReading reading = input->devices->ReadMouse();
  input->deviceWheel.Add(reading.wheelUnits.value_or(0));
  return reading;
}

}  // namespace

void SetUseDirectInput(bool use) { useDirectInput = use; }

int StartInputDevices() {
  if (input) return 0;
  if (!GetMainWindow()) return -1;
  input.reset(new InputState(OpenInputDevices(useDirectInput)));
  // Comes after `input` is set, which it needs. Its failure does not fail the start: input then
  // runs without pads.
  SetupPads();
  AddLogTextU16(u"入力関連の初期化をしました\n");
  return 0;
}

void StopInputDevices() { input.reset(); }

int SetupPads() {
  // Listing devices can dispatch messages, among them the next notice that the devices have changed.
  if (!input || std::exchange(input->findingPads, true)) return -1;
  AddLogTextU16(u"ジョイパッドの初期化... \n");
  ReleasePads();
  auto found = input->devices->FindPads();
  // Cleared before the result is looked at, or one failed listing would block all later ones.
  input->findingPads = false;
  if (!found) return -1;

  for (auto& device : *found) {
    // The pad is added before the argument is worked out, so size - 1 is its own index, 0 for the
    // first.
    input->pads.emplace_back(std::move(device)).SetDeadZone(deadZones[input->pads.size() - 1]);
  }
  AddLogTextU16(u"ジョイパッドの初期化は正常に終了しました\n");
  return 0;
}

int ReleasePads() {
  if (!input) return -1;
  input->pads.clear();
  return 0;
}

void UpdateKeyboardState() {
  if (input && IsOnMainThread()) input->devices->RefreshKeys(input->keys);
}

KeyStates GetAllKeyStates() {
  if (!PrepareQuery()) return {};
  UpdateKeyboardState();
  return input->keys;
}

bool IsKeyPressed(int keyCode) { return keyCode >= 0 && keyCode < kKeyCount && GetAllKeyStates()[keyCode]; }

unsigned GetMouseButtonBits() { return input ? ReadMouse().buttons : 0; }

Point GetMouseCursorPosition() { return MapScreenToDrawPoint(desktop::CursorPosition()); }

void SetMouseCursorPosition(int x, int y) { desktop::MoveCursor(MapDrawToScreenPoint({x, y})); }

int GetMouseWheelDelta(bool clear) {
  if (!input) return 0;
  // The read has already added the device's turn to its counter. Only one counter is read and
  // cleared, as the same turn may also have come by message.
  WheelCounter& wheel = ReadMouse().wheelUnits ? input->deviceWheel : input->messageWheel;
  return wheel.Notches(clear);
}

int GetTouchPointCount() { return input ? static_cast<int>(input->touches.Current().size()) : 0; }

std::optional<TouchPoint> GetTouchPoint(int index) {
  if (index < 0 || index >= GetTouchPointCount()) return std::nullopt;
  return input->touches.Current()[index];
}

std::uint32_t GetPadButtonBits(int pad) {
  // With kPadWithKeyboard alone no pad is found and the keys make up all the bits; 0x1002 gives
  // pad 2 without keys.
  const auto state = GetPadRawState(pad);
  std::uint32_t bits = state ? ButtonBitsOf(*state) : 0;
  // Only the first pad has keys, and pad number 0 borrows them.
  if (pad == kPadWithKeyboard || pad == (kPad1 | kPadWithKeyboard)) bits |= ButtonBitsOf(GetAllKeyStates());
  return bits;
}

std::optional<PadRawState> GetPadRawState(int pad) {
  Pad* found = FindPad(pad);
  return found ? std::optional(found->Read().raw) : std::nullopt;
}

std::optional<PadXInputState> GetPadXInputState(int pad) {
  Pad* found = FindPad(pad);
  return found && found->Device().IsXInput() ? std::optional(found->Read().xinput) : std::nullopt;
}

bool IsXInputPad(int pad) {
  Pad* found = FindPad(pad);
  return found && found->Device().IsXInput();
}

void SetPadDeadZone(int pad, double deadZone) {
  if (!PrepareQuery()) return;
  const int index = (pad & ~kPadWithKeyboard) - kPad1;
  if (index < 0 || index >= kMaxPads) return;
  // Stored even when no such pad is connected, for `SetupPads` to hand on: with two pads, number 3
  // changes only index 2 here.
  deadZones[index] = DeadZone(deadZone);
  if (index < std::ssize(input->pads)) input->pads[index].SetDeadZone(deadZones[index]);
}

void StopPadVibration(int pad, int motor) {
  Pad* found = FindPad(pad);
  if (!found) return;
  for (int index = 0; index < kPadMotorCount; ++index) {
    if (motor < 0 || motor == index) found->SetMotor(index, {});
  }
  // `SetMotor` only records the new state; this update is what sends the power of 0 to the device.
  UpdatePadVibrationTimers();
}

void UpdatePadVibrationTimers() {
  if (!input) return;
  for (Pad& pad : input->pads) pad.UpdateVibration(GetTickMilliseconds(), IsWindowActive());
}

void ReacquireDevices() {
  if (!input) return;
  input->devices->Reacquire();
  for (Pad& pad : input->pads) {
    pad.Device().Reacquire();
    pad.Read();
  }
}

void StockMouseClickLog(MouseButton button, bool down, Point position) {
  if (input) input->clicks.Stock({button, down, position});
}

void StockMouseWheel(WheelAxis axis, int units) {
  if (input) (axis == WheelAxis::kVertical ? input->messageWheel : input->messageHorizontalWheel).AddOrReverse(units);
}

void AddTouchInputLog(std::span<const TouchPoint> points) {
  if (input) input->touches.Add(points);
}

}  // namespace varur
