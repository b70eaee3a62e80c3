// One value of a device's state, remembered so that it is sent only when it changes.
//
//   if (topology_.Update(topology)) context_.IASetPrimitiveTopology(topology);
#pragma once

#include <optional>

namespace varur {

template <typename T>
class Cached {
 public:
  // Stores the value. True if the device has yet to hear of it.
  bool Update(const T& value) {
    if (Holds(value)) return false;
    value_ = value;
    return true;
  }

  bool Holds(const T& value) const { return value_.has_value() && *value_ == value; }

  // For when the device's value is no longer known.
  void Forget() { value_.reset(); }

 private:
  std::optional<T> value_;
};

}  // namespace varur
