// The base of the Live2D framework's objects.
#pragma once

#include <cstddef>
#include <vector>

#include "media/base/memory.h"

namespace varur {

// They live in tracked memory, and `new` gives null when that runs out. Own them with std::unique_ptr.
class FrameworkObject {
 public:
  virtual ~FrameworkObject() = default;

  static void* operator new(std::size_t size) noexcept { return TrackedAlloc(size); }
  static void operator delete(void* block) { TrackedFree(block); }
};

template <typename T>
struct Live2DVector : FrameworkObject {
  std::vector<T> items;
};

}  // namespace varur
