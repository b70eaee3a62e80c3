#include "media/input/win/direct_input.h"

#include "media/window/win/hwnd.h"

namespace varur {

std::unique_ptr<DirectInputDevice> DirectInputDevice::Create(IDirectInput8W& directInput, REFGUID id,
                                                             const DIDATAFORMAT& format) {
  std::unique_ptr<DirectInputDevice> created(new DirectInputDevice);
  ComPtr<IDirectInputDevice8W>& device = created->device_;
  if (FAILED(directInput.CreateDevice(id, &device, nullptr)) || FAILED(device->SetDataFormat(&format)) ||
      FAILED(device->SetCooperativeLevel(MainHwnd(), kSharedAccess)))
    return nullptr;
  return created;
}

DirectInputDevice::~DirectInputDevice() {
  if (device_) device_->Unacquire();
  if (!changed_) return;
  device_->SetEventNotification(nullptr);
  CloseHandle(changed_);
}

bool DirectInputDevice::SetProperty(REFGUID property, DWORD how, DWORD offset, DWORD value) {
  const DIPROPDWORD setting{{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), offset, how}, value};
  return SUCCEEDED(device_->SetProperty(property, &setting.diph));
}

bool DirectInputDevice::EnableNotification() {
  changed_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return changed_ && SUCCEEDED(device_->SetEventNotification(changed_));
}

bool DirectInputDevice::TakeChange() {
  return WaitForSingleObject(changed_, 0) == WAIT_OBJECT_0 && ResetEvent(changed_);
}

bool DirectInputDevice::Acquire(DWORD access) {
  device_->Unacquire();
  const auto attempt = [&](DWORD level) {
    return SUCCEEDED(device_->SetCooperativeLevel(MainHwnd(), level)) && SUCCEEDED(device_->Acquire());
  };
  return attempt(access) || attempt(kSharedAccess);
}

bool DirectInputDevice::ReadState(void* state, DWORD size) {
  device_->Poll();
  return SUCCEEDED(device_->GetDeviceState(size, state));
}

}  // namespace varur
