// The owner of a device object. Objects are counted by their interface, so that a back end can report leaks at its end.
//
//   CountedPtr<ID3D11Buffer> buffer;
//   if (FAILED(device.CreateBuffer(&desc, nullptr, buffer.Out()))) return -1;
#pragma once

#include <utility>

namespace varur {

// Main thread only; see RunOnMainThread.
template <typename Interface>
class CountedPtr {
 public:
  // Stands for the pointer that a creating call fills in, until the end of the expression.
  class Receiver {
   public:
    explicit Receiver(Interface*& slot) : slot_(slot) {}
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;
    ~Receiver() { liveCount_ += slot_ != nullptr; }

    operator Interface**() const { return &slot_; }
    operator void**() const { return reinterpret_cast<void**>(&slot_); }

   private:
    Interface*& slot_;
  };

  CountedPtr() = default;
  CountedPtr(CountedPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  CountedPtr& operator=(CountedPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~CountedPtr() { Reset(); }

  void Reset() {
    if (!object_) return;
    --liveCount_;
    std::exchange(object_, nullptr)->Release();
  }

  Receiver Out() {
    Reset();
    return Receiver(object_);
  }

  Interface* Get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  static int LiveCount() { return liveCount_; }

 private:
  static inline int liveCount_ = 0;
  Interface* object_ = nullptr;
};

}  // namespace varur
