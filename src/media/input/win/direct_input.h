// What the DirectInput keyboard, mouse and pads have in common.
#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>

#include <dinput.h>

#include <memory>

#include "media/base/tracked.h"
#include "media/base/win/com_ptr.h"

namespace varur {

inline constexpr DWORD kSharedAccess = DISCL_BACKGROUND | DISCL_NONEXCLUSIVE;
inline constexpr DWORD kExclusiveAccess = DISCL_FOREGROUND | DISCL_EXCLUSIVE;

// The state byte of a key or button.
constexpr bool IsDown(BYTE state) { return (state & 0x80) != 0; }

class DirectInputDevice : public TrackedObject {
 public:
  // Null on failure. The device is shared with other programs, and not acquired yet.
  static std::unique_ptr<DirectInputDevice> Create(IDirectInput8W& directInput, REFGUID id, const DIDATAFORMAT& format);

  DirectInputDevice(const DirectInputDevice&) = delete;
  DirectInputDevice& operator=(const DirectInputDevice&) = delete;
  ~DirectInputDevice();

  IDirectInputDevice8W& Interface() { return *device_.Get(); }

  // `offset` names an axis of the data format, with DIPH_BYOFFSET.
  bool SetProperty(REFGUID property, DWORD how, DWORD offset, DWORD value);

  // Has the device signal changes of its state, for TakeChange.
  bool EnableNotification();
  bool TakeChange();

  // Falls back on shared access when the wanted one is refused.
  bool Acquire(DWORD access);

  // Acquires the device again if it was lost.
  template <typename State>
  bool Read(State& state, DWORD access = kSharedAccess) {
    return ReadState(&state, sizeof(state)) || (Acquire(access) && ReadState(&state, sizeof(state)));
  }

 private:
  DirectInputDevice() = default;
  bool ReadState(void* state, DWORD size);

  ComPtr<IDirectInputDevice8W> device_;
  HANDLE changed_ = nullptr;
};

}  // namespace varur
