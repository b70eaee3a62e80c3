#include <windows.h>

#include <xinput.h>

#include "media/base/log.h"
#include "media/base/win/wide.h"
#include "media/input/win/pads.h"
#include "media/input/win/read_throttle.h"

namespace varur {
namespace {

constexpr int kFullMotorSpeed = 65535;

struct XInputCalls {
  decltype(&XInputGetState) getState = nullptr;
  decltype(&XInputSetState) setState = nullptr;
};

PadXInputState StateOf(const XINPUT_GAMEPAD& pad) {
  PadXInputState state{.leftTrigger = pad.bLeftTrigger,
                       .rightTrigger = pad.bRightTrigger,
                       .thumbLX = pad.sThumbLX,
                       .thumbLY = pad.sThumbLY,
                       .thumbRX = pad.sThumbRX,
                       .thumbRY = pad.sThumbRY};
  for (std::size_t bit = 0; bit < state.buttons.size(); ++bit) state.buttons[bit] = pad.wButtons >> bit & 1;
  return state;
}

class XInputPad final : public PadDevice {
 public:
  XInputPad(XInputCalls calls, DWORD index) : calls_(calls), index_(index) {}

  void Refresh(PadReading& reading, DeadZone deadZone) override {
    if (!throttle_.IsDue()) return;
    XINPUT_STATE state;
    reading.xinput = calls_.getState(index_, &state) == ERROR_SUCCESS ? StateOf(state.Gamepad) : PadXInputState{};
    reading.raw = RawStateOf(reading.xinput, deadZone);
  }

  bool IsXInput() const override { return true; }
  bool HasMotor(int) const override { return true; }

  void Vibrate(MotorPowers powers, MotorSet) override {
    const auto speed = [](int power) { return static_cast<WORD>(power * kFullMotorSpeed / kFullMotorPower); };
    XINPUT_VIBRATION vibration{speed(powers[0]), speed(powers[1])};
    calls_.setState(index_, &vibration);
  }

 private:
  XInputCalls calls_;
  DWORD index_;
  ReadThrottle throttle_;
};

}  // namespace

DynamicLibrary LoadXInput() {
  AddLogTextU16(u"XInput DLL の読み込み中... ");
  for (const char16_t* name : {u"xinput1_4.dll", u"xinput1_3.dll", u"xinput9_1_0.dll"}) {
    if (DynamicLibrary library{name}) {
      // Some versions leave a thread of theirs running, which would crash the program if its code were unloaded.
      HMODULE pinned;
      GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, AsWide(name), &pinned);
      AddLogTextU16(u"成功\n");
      return library;
    }
  }
  AddLogTextU16(u"失敗、XInputは使用しません\n");
  return {};
}

void FindXInputPads(const DynamicLibrary& xinput, PadList& pads) {
  XInputCalls calls;
  if (!xinput.Bind(calls.getState, "XInputGetState") || !xinput.Bind(calls.setState, "XInputSetState")) return;

  for (int index = 0; index < XUSER_MAX_COUNT; ++index) {
    if (XINPUT_STATE state; calls.getState(index, &state) == ERROR_SUCCESS) {
      AddLogFormatU16(u"XInput 対応コントローラー No.%d の接続を確認しました", index);
      pads.push_back(std::unique_ptr<PadDevice>(new XInputPad(calls, index)));
    } else {
      AddLogFormatU16(u"XInput 対応コントローラー No.%d の接続は確認できませんでした", index);
    }
  }
}

}  // namespace varur
