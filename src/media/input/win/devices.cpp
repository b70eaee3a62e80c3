#include "media/input/devices.h"

#include <algorithm>

#include "media/base/log.h"
#include "media/input/win/direct_input.h"
#include "media/input/win/pads.h"
#include "media/input/win/read_throttle.h"
#include "media/input/win/system_keyboard.h"
#include "media/window/window.h"

namespace varur {
namespace {

constexpr DWORD kKeyboardBufferEntries = 100;

ComPtr<IDirectInput8W> CreateDirectInput() {
  AddLogTextU16(u"DirectInput8 の取得を試みます...");
  ComPtr<IDirectInput8W> directInput;
  if (FAILED(DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W, &directInput,
                                nullptr))) {
    AddLogTextU16(u"DirectInput を使用しません。\n");
    return nullptr;
  }
  AddLogTextU16(u"成功\n");
  return directInput;
}

std::unique_ptr<DirectInputDevice> OpenMouse(IDirectInput8W& directInput) {
  AddLogTextU16(u"マウスデバイスの初期化... ");
  auto mouse = DirectInputDevice::Create(directInput, GUID_SysMouse, c_dfDIMouse2);
  if (mouse) mouse->Acquire(kSharedAccess);
  AddLogTextU16(mouse ? u"成功\n" : u"マウスデバイスの取得に失敗しました\n");
  return mouse;
}

std::unique_ptr<DirectInputDevice> OpenKeyboard(IDirectInput8W& directInput) {
  AddLogTextU16(u"キーボードデバイスの初期化... ");
  auto keyboard = DirectInputDevice::Create(directInput, GUID_SysKeyboard, c_dfDIKeyboard);
  if (keyboard && !keyboard->EnableNotification()) {
    AddLogTextU16(u"キーボードイベントのセットアップが失敗しました\n");
    return nullptr;
  }
  if (!keyboard || !keyboard->SetProperty(DIPROP_BUFFERSIZE, DIPH_DEVICE, 0, kKeyboardBufferEntries) ||
      !keyboard->Acquire(kSharedAccess)) {
    AddLogTextU16(u"キーボードデバイスの取得に失敗しました\n");
    return nullptr;
  }
  AddLogTextU16(u"成功\n");
  return keyboard;
}

// DirectInput where it is wanted and works; the older interfaces for whatever it does not serve.
class WindowsDevices final : public InputDevices {
 public:
  explicit WindowsDevices(bool useDirectInput) : xinput_(LoadXInput()) {
    if (useDirectInput) StartDirectInput();
  }

  ~WindowsDevices() override {
    AddLogTextU16(directInput_ ? u"DirectInput 関連の終了処理... 完了\n" : u"入力関連の終了処理... 完了\n");
  }

  void RefreshKeys(KeyStates& keys) override {
    if (const bool changed = keyboard_ && keyboard_->TakeChange(); !keyThrottle_.IsDue() && !changed) return;
    BYTE states[kKeyCount];
    if (!keyboard_ || !keyboard_->Read(states)) {
      keys = ReadSystemKeys();
      return;
    }
    std::ranges::transform(states, keys.begin(), IsDown);
    // Some keyboard drivers hide the right Shift key from DirectInput.
    if (IsWindowActive() && GetKeyState(VK_RSHIFT) < 0) keys[key::kRightShift] = true;
  }

  MouseReading ReadMouse() override {
    if (!mouse_) return {ReadSystemMouseButtons(), std::nullopt};
    // What the wheel does over other windows is read too, so that it is not taken for ours later.
    DIMOUSESTATE2 state;
    if (!mouse_->Read(state) || !IsWindowActive()) return {ReadSystemMouseButtons(), 0};

    MouseReading reading{.wheelUnits = state.lZ};
    for (std::size_t bit = 0; bit < std::size(state.rgbButtons); ++bit) {
      if (IsDown(state.rgbButtons[bit])) reading.buttons |= 1u << bit;
    }
    return reading;
  }

  std::optional<PadList> FindPads() override {
    PadList pads;
    FindXInputPads(xinput_, pads);
    if (!directInput_) {
      FindJoysticks(pads);
    } else if (!FindDirectInputPads(*directInput_.Get(), pads) && pads.empty()) {
      return std::nullopt;
    }
    return pads;
  }

  void Reacquire() override {
    if (keyboard_) keyboard_->Acquire(kSharedAccess);
  }

 private:
  void StartDirectInput() {
    AddLogTextU16(u"DirectInput関係初期化処理\n");
    const LogIndent indent;
    directInput_ = CreateDirectInput();
    if (!directInput_) return;
    mouse_ = OpenMouse(*directInput_.Get());
    keyboard_ = OpenKeyboard(*directInput_.Get());
    AddLogTextU16(u"DirectInput 関連の初期化は正常に終了しました\n");
  }

  DynamicLibrary xinput_;
  ComPtr<IDirectInput8W> directInput_;
  std::unique_ptr<DirectInputDevice> mouse_;
  std::unique_ptr<DirectInputDevice> keyboard_;
  ReadThrottle keyThrottle_;
};

}  // namespace

std::unique_ptr<InputDevices> OpenInputDevices(bool useDirectInput) {
  return std::unique_ptr<InputDevices>(new WindowsDevices(useDirectInput));
}

}  // namespace varur
