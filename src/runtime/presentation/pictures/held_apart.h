// An optional value kept on the heap, so that where it is held it takes no more room than a pointer. A copy copies the
// value.
#pragma once

#include <memory>

namespace kest {

template <typename T>
class HeldApart {
 public:
  HeldApart() = default;
  HeldApart(const HeldApart& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
  HeldApart& operator=(const HeldApart& other) { return *this = HeldApart(other); }
  HeldApart(HeldApart&&) noexcept = default;
  HeldApart& operator=(HeldApart&&) noexcept = default;

  bool has_value() const { return value_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

  T& emplace() { return *(value_ = std::make_unique<T>()); }
  void reset() { value_.reset(); }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace kest
