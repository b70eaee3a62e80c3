// The base of the Live2D framework's objects.
#pragma once

#include <cstddef>
#include <source_location>

#include "media/base/memory.h"
#include "media/base/tracked.h"

namespace varur {

// They live in tracked memory, and `new` gives null when that runs out. Own them with std::unique_ptr.
class FrameworkObject {
 public:
  virtual ~FrameworkObject() = default;

  // Tagged with the line of the new-expression.
  static void* operator new(std::size_t size, std::source_location place = std::source_location::current()) noexcept {
    return TrackedAlloc(size, place);
  }
  static void operator delete(void* block) { TrackedFree(block); }
  static void operator delete(void* block, std::source_location /*place*/) { TrackedFree(block); }
};

template <typename T>
struct Live2DVector : FrameworkObject {
  TrackedVector<T> items{TrackedAllocator<T>()};
};

}  // namespace varur
