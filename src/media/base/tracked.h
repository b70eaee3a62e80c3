// The library's objects and containers in tracked memory, so that the dump and the totals of memory.h see them too.
//
//   class Record : public TrackedObject { ... };
//   auto record = std::unique_ptr<Record>(new Record(...));       // Tagged with this line.
//   TrackedVector<Entry> entries_{TrackedAllocator<Entry>()};      // Tagged with the member's line.
//   auto shared = MakeTrackedShared<Wave>(Here(), std::move(wave));  // Any type, tagged with this line.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <source_location>
#include <unordered_map>
#include <utility>
#include <vector>

#include "media/base/memory.h"

namespace varur {

// A base whose `new` takes tracked memory and names the line of the new-expression. Like the global one it throws
// std::bad_alloc when memory runs out.
class TrackedObject {
 public:
  static void* operator new(std::size_t size, std::source_location place = std::source_location::current()) {
    void* const block = TrackedAlloc(size, place);
    if (!block) throw std::bad_alloc();
    return block;
  }
  static void operator delete(void* block) noexcept { TrackedFree(block); }
  // Called only when a constructor throws.
  static void operator delete(void* block, std::source_location /*place*/) noexcept { TrackedFree(block); }
};

// A container's allocator. It names the line where it was made, so a container's blocks are tagged with the line
// that declares it when it is constructed with one.
template <typename T>
class TrackedAllocator {
 public:
  using value_type = T;

  TrackedAllocator(std::source_location place = std::source_location::current()) noexcept  // NOLINT
      : place_(place) {}
  template <typename U>
  TrackedAllocator(const TrackedAllocator<U>& other) noexcept : place_(other.Place()) {}  // NOLINT

  T* allocate(std::size_t count) {
    if (count > std::size_t(-1) / kElementSize) throw std::bad_array_new_length();
    void* const block = TrackedAllocAligned(count * kElementSize, alignof(T), place_);
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t /*count*/) noexcept { TrackedFree(static_cast<void*>(block)); }

  std::source_location Place() const { return place_; }

  // Any two can free each other's blocks.
  template <typename U>
  bool operator==(const TrackedAllocator<U>& /*other*/) const noexcept {
    return true;
  }

 private:
  // The elements may themselves be pointers.
  static constexpr std::size_t kElementSize = sizeof(T);  // NOLINT(bugprone-sizeof-expression)

  std::source_location place_;
};

template <typename T>
using TrackedVector = std::vector<T, TrackedAllocator<T>>;

template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<Key>>
using TrackedUnorderedMap = std::unordered_map<Key, Value, Hash, Equal, TrackedAllocator<std::pair<const Key, Value>>>;

// The caller's place, for the functions below that take one first: MakeTrackedShared<Wave>(Here(), ...).
inline std::source_location Here(std::source_location place = std::source_location::current()) { return place; }

// A shared object and its count in one tracked block.
template <typename T, typename... Arguments>
std::shared_ptr<T> MakeTrackedShared(std::source_location place, Arguments&&... arguments) {
  return std::allocate_shared<T>(TrackedAllocator<T>(place), std::forward<Arguments>(arguments)...);
}

}  // namespace varur
