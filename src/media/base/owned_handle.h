// Owns one of the library's handles.
#pragma once

#include <utility>

#include "media/base/handle.h"

namespace varur {

// The library deletes handles wholesale, at a change of screen mode for instance. This then reads as empty, so it never
// uses or deletes a number that has meanwhile gone to someone else.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(int handle) { Adopt(handle); }
  OwnedHandle(OwnedHandle&& other) noexcept { Adopt(std::exchange(other.handle_, kNoHandle)); }
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    const int handle = std::exchange(other.handle_, kNoHandle);
    Reset();
    Adopt(handle);
    return *this;
  }
  ~OwnedHandle() { Reset(); }

  // kNoHandle when empty.
  int Get() const { return handle_; }
  explicit operator bool() const { return handle_ != kNoHandle; }

  void Reset() {
    if (!*this) return;
    SetHandleResetTarget(handle_, nullptr);
    DeleteHandleObject(std::exchange(handle_, kNoHandle));
  }

 private:
  void Adopt(int handle) { handle_ = SetHandleResetTarget(handle, &handle_) < 0 ? kNoHandle : handle; }

  int handle_ = kNoHandle;
};

}  // namespace varur
