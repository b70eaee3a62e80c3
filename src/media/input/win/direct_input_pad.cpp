#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "media/base/log.h"
#include "media/base/win/wide.h"
#include "media/input/win/pads.h"
#include "media/input/win/read_throttle.h"
#include "media/input/xinput_identity.h"
#include "media/window/window.h"
#include "media/window/windows_version.h"

namespace varur {
namespace {

constexpr std::array<DWORD, 6> kAxes{offsetof(DIJOYSTATE, lX),  offsetof(DIJOYSTATE, lY),  offsetof(DIJOYSTATE, lZ),
                                     offsetof(DIJOYSTATE, lRx), offsetof(DIJOYSTATE, lRy), offsetof(DIJOYSTATE, lRz)};
constexpr int kWholeDeadZone = 10000;
constexpr DWORD kHalfSecond = DI_SECONDS / 2;

PadRawState StateOf(const DIJOYSTATE& from) {
  PadRawState state{from.lX, from.lY, from.lZ, from.lRx, from.lRy, from.lRz, {from.rglSlider[0], from.rglSlider[1]}};
  // Some drivers mark a centred hat in its low word only.
  std::ranges::transform(from.rgdwPOV, state.hats.begin(),
                         [](DWORD hat) { return LOWORD(hat) == 0xFFFF ? kHatCentred : static_cast<int>(hat); });
  std::ranges::transform(from.rgbButtons, state.buttons.begin(), IsDown);
  return state;
}

// A force-feedback effect that serves as a motor. `Force` is the effect's own block, which starts with its magnitude.
template <typename Force>
class Effect {
 public:
  Effect(IDirectInputDevice8W& device, REFGUID kind, DWORD coordinates, Force force, DIENVELOPE* envelope)
      : force_(force) {
    DWORD axes[] = {kAxes[0], kAxes[1]};
    LONG direction[] = {0, 0};
    DIEFFECT effect = Parameters();
    effect.dwFlags = coordinates | DIEFF_OBJECTOFFSETS;
    effect.dwDuration = INFINITE;
    effect.dwGain = DI_FFNOMINALMAX;
    effect.dwTriggerButton = DIEB_NOTRIGGER;
    effect.cAxes = std::size(axes);
    effect.rgdwAxes = axes;
    effect.rglDirection = direction;
    effect.lpEnvelope = envelope;
    device.CreateEffect(kind, &effect, &effect_, nullptr);
  }
  ~Effect() {
    if (effect_) effect_->Unload();
  }

  bool Exists() const { return effect_ != nullptr; }

  void SetPower(int power) {
    if (!effect_) return;
    const bool wasRunning = std::exchange(running_, power > 0);
    if (!running_) effect_->Stop();
    SetMagnitude(force_, power);
    const DIEFFECT effect = Parameters();
    effect_->SetParameters(&effect, DIEP_TYPESPECIFICPARAMS | (running_ && wasRunning ? DIEP_START : 0));
    if (running_ && !wasRunning) effect_->Start(INFINITE, 0);
  }

 private:
  static void SetMagnitude(DIPERIODIC& force, int power) { force.dwMagnitude = power; }
  static void SetMagnitude(DICONSTANTFORCE& force, int power) { force.lMagnitude = power; }

  DIEFFECT Parameters() {
    return {.dwSize = sizeof(DIEFFECT), .cbTypeSpecificParams = sizeof(Force), .lpvTypeSpecificParams = &force_};
  }

  Force force_;
  ComPtr<IDirectInputEffect> effect_;
  bool running_ = false;
};

class DirectInputPad final : public PadDevice {
 public:
  DirectInputPad(std::unique_ptr<DirectInputDevice> device, bool forceFeedback) : device_(std::move(device)) {
    Reacquire();
    if (forceFeedback) CreateEffects();
  }

  void Refresh(PadReading& reading, DeadZone) override {
    if (const bool changed = device_->TakeChange(); !throttle_.IsDue() && !changed) return;
    DIJOYSTATE state;
    reading.raw = device_->Read(state, Access()) ? StateOf(state) : PadRawState{};
  }

  void ApplyDeadZone(DeadZone deadZone) override {
    for (const DWORD axis : kAxes)
      device_->SetProperty(DIPROP_DEADZONE, DIPH_BYOFFSET, axis, deadZone.Of(kWholeDeadZone));
  }

  bool HasMotor(int motor) const override { return motor == 0 ? wave_ && wave_->Exists() : push_ && push_->Exists(); }

  // Each effect gets its whole type-specific block: DirectInput refuses a part of one.
  void Vibrate(MotorPowers powers, MotorSet due) override {
    if (wave_ && due[0]) wave_->SetPower(powers[0]);
    if (push_ && due[1]) push_->SetPower(powers[1]);
  }

  void Reacquire() override { device_->Acquire(Access()); }

 private:
  // Force feedback needs the device to itself, which only the active window can have.
  static DWORD Access() { return IsWindowActive() ? kExclusiveAccess : kSharedAccess; }

  void CreateEffects() {
    DIENVELOPE envelope{.dwSize = sizeof(DIENVELOPE), .dwAttackTime = kHalfSecond, .dwFadeTime = DI_SECONDS};
    const DIPERIODIC wave{.dwMagnitude = DI_FFNOMINALMAX, .dwPeriod = 3 * kHalfSecond};
    wave_.emplace(device_->Interface(), GUID_Sine, DIEFF_POLAR, wave, &envelope);
    push_.emplace(device_->Interface(), GUID_ConstantForce, DIEFF_CARTESIAN, DICONSTANTFORCE{}, nullptr);
  }

  std::unique_ptr<DirectInputDevice> device_;
  std::optional<Effect<DIPERIODIC>> wave_;
  std::optional<Effect<DICONSTANTFORCE>> push_;
  ReadThrottle throttle_;
};

std::unique_ptr<PadDevice> OpenPad(IDirectInput8W& directInput, REFGUID id) {
  auto device = DirectInputDevice::Create(directInput, id, c_dfDIJoystick);
  DIDEVCAPS capabilities{.dwSize = sizeof(DIDEVCAPS)};
  if (!device || FAILED(device->Interface().GetCapabilities(&capabilities)) || !device->EnableNotification())
    return nullptr;

  // Few pads have all six axes; the setting fails for those they lack.
  for (const DWORD axis : kAxes) {
    const DIPROPRANGE range{
        {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), axis, DIPH_BYOFFSET}, -kPadAxisLimit, kPadAxisLimit};
    device->Interface().SetProperty(DIPROP_RANGE, &range.diph);
  }
  return std::unique_ptr<PadDevice>(
      new DirectInputPad(std::move(device), (capabilities.dwFlags & DIDC_FORCEFEEDBACK) != 0));
}

std::u16string TextOf(REFGUID id) {
  wchar_t text[40] = {};
  StringFromGUID2(id, text, std::size(text));
  return FromWide(text);
}

void LogDevice(const DIDEVICEINSTANCEW& device) {
  AddLogFormatU16(u"Product : %s %s", TextOf(device.guidProduct), FromWide(device.tszProductName));
  AddLogFormatU16(u"Instance : %s %s", TextOf(device.guidInstance), FromWide(device.tszInstanceName));
}

BOOL CALLBACK CollectDevice(const DIDEVICEINSTANCEW* device, void* list) {
  static_cast<std::vector<DIDEVICEINSTANCEW>*>(list)->push_back(*device);
  return DIENUM_CONTINUE;
}

class XInputDetector {
 public:
  bool Recognises(const DIDEVICEINSTANCEW& device) {
    if (HasXInputProductName(FromWide(device.tszProductName))) return true;
    if (GetWindowsVersion() < WindowsVersion::k10) return false;
    if (!products_) products_ = ListXInputProductsThroughWmi();
    return std::ranges::count(*products_, device.guidProduct.Data1) > 0;
  }

 private:
  std::optional<std::vector<std::uint32_t>> products_;
};

}  // namespace

bool FindDirectInputPads(IDirectInput8W& directInput, PadList& pads) {
  AddLogFormatU16(u"DirectInput 対応ジョイパッドの列挙を開始します");
  std::vector<DIDEVICEINSTANCEW> devices;
  if (FAILED(directInput.EnumDevices(DI8DEVCLASS_GAMECTRL, CollectDevice, &devices, DIEDFL_ATTACHEDONLY))) return false;

  const bool hasXInputPads = !pads.empty();
  XInputDetector xinput;
  for (const DIDEVICEINSTANCEW& device : devices) {
    LogDevice(device);
    if (pads.size() == kMaxPads || (hasXInputPads && xinput.Recognises(device))) continue;
    if (auto pad = OpenPad(directInput, device.guidInstance)) {
      pads.push_back(std::move(pad));
    } else {
      AddLogFormatU16(u"検出した DirectInput 対応入力装置の初期化を中断します");
    }
  }
  return true;
}

}  // namespace varur
