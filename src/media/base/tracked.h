// The library's objects and containers in tracked memory, so that the dump and the totals of memory.h see them too.
//
//   class Record : public TrackedObject { ... };
//   auto record = std::unique_ptr<Record>(new Record(...));       // Tagged with this line.
//   TrackedVector<Entry> entries_{TrackedAllocator<Entry>()};      // Tagged with the member's line.
//   auto shared = MakeTrackedShared<Wave>(Here(), std::move(wave));  // Any type, tagged with this line.
//   auto device = MakeTrackedUnique<Device>(Here(), ...);          // Any type, tagged with this line.
//   TrackedU16String title_{TrackedAllocator<char16_t>()};         // Tagged with the member's line.
//   TrackedFunction<int()> load = [data] { ... };                   // The closure, tagged with this line.
//
// A container that is default-constructed without an allocator gets one that names the library's header, so give
// members and locals that outlive the call an allocator where they are declared.
#pragma once

#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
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
  // Any two can free each other's blocks, so a container moves its blocks, never its elements, and cannot throw.
  using is_always_equal = std::true_type;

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

template <typename T>
using TrackedDeque = std::deque<T, TrackedAllocator<T>>;

template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<Key>>
using TrackedUnorderedMap = std::unordered_map<Key, Value, Hash, Equal, TrackedAllocator<std::pair<const Key, Value>>>;

template <typename Key, typename Value, typename Less = std::less<Key>>
using TrackedMap = std::map<Key, Value, Less, TrackedAllocator<std::pair<const Key, Value>>>;

template <typename Key, typename Less = std::less<Key>>
using TrackedSet = std::set<Key, Less, TrackedAllocator<Key>>;

// Strings that outlive a call. They read as views, so the library's string functions take them as they are.
template <typename Char>
using TrackedBasicString = std::basic_string<Char, std::char_traits<Char>, TrackedAllocator<Char>>;
using TrackedString = TrackedBasicString<char>;
using TrackedU16String = TrackedBasicString<char16_t>;

// A tracked string equals any other string of the same characters.
template <typename Char, typename Traits, typename Allocator>
  requires(!std::same_as<Allocator, TrackedAllocator<Char>>)
bool operator==(const std::basic_string<Char, Traits, TrackedAllocator<Char>>& a,
                const std::basic_string<Char, Traits, Allocator>& b) {
  return std::basic_string_view<Char, Traits>(a) == std::basic_string_view<Char, Traits>(b);
}

// A copy of `text` in tracked memory, tagged with the caller's line.
template <typename Char>
TrackedBasicString<Char> ToTracked(std::basic_string_view<Char> text,
                                   std::source_location place = std::source_location::current()) {
  return TrackedBasicString<Char>(text, TrackedAllocator<Char>(place));
}
inline TrackedString ToTracked(std::string_view text, std::source_location place = std::source_location::current()) {
  return ToTracked<char>(text, place);
}
inline TrackedU16String ToTracked(std::u16string_view text,
                                  std::source_location place = std::source_location::current()) {
  return ToTracked<char16_t>(text, place);
}

// The caller's place, for the functions below that take one first: MakeTrackedShared<Wave>(Here(), ...).
inline std::source_location Here(std::source_location place = std::source_location::current()) { return place; }

// A shared object and its count in one tracked block.
template <typename T, typename... Arguments>
std::shared_ptr<T> MakeTrackedShared(std::source_location place, Arguments&&... arguments) {
  return std::allocate_shared<T>(TrackedAllocator<T>(place), std::forward<Arguments>(arguments)...);
}

// Destroys an object that MakeTrackedUnique made. A pointer to a base frees the whole object only through a virtual
// destructor, as with delete; the base's destructor must then be virtual.
struct TrackedDelete {
  template <typename T>
  void operator()(T* object) const noexcept {
    if (!object) return;
    if constexpr (std::has_virtual_destructor_v<T>) {
      void* const block = dynamic_cast<void*>(object);
      object->~T();
      TrackedFree(block);
    } else {
      object->~T();
      TrackedFree(static_cast<void*>(object));
    }
  }
};

template <typename T>
using TrackedUniquePtr = std::unique_ptr<T, TrackedDelete>;

// For types that cannot derive from TrackedObject, such as those of other libraries or of the standard one.
template <typename T, typename... Arguments>
TrackedUniquePtr<T> MakeTrackedUnique(std::source_location place, Arguments&&... arguments) {
  void* const block = TrackedAllocAligned(sizeof(T), alignof(T), place);
  if (!block) throw std::bad_alloc();
  try {
    return TrackedUniquePtr<T>(::new (block) T(std::forward<Arguments>(arguments)...));
  } catch (...) {
    TrackedFree(block);
    throw;
  }
}

// A stored closure whose captures live in tracked memory, tagged with the line that made the function. Closures as
// small as a pointer, which need no block of their own, are kept inside.
template <typename Signature>
class TrackedFunction;

template <typename Result, typename... Arguments>
class TrackedFunction<Result(Arguments...)> {
 public:
  TrackedFunction() noexcept = default;
  TrackedFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  template <typename Function>
    requires(!std::same_as<std::remove_cvref_t<Function>, TrackedFunction> &&
             std::is_invocable_r_v<Result, std::decay_t<Function>&, Arguments...>)
  TrackedFunction(Function&& function,  // NOLINT(google-explicit-constructor,bugprone-forwarding-reference-overload)
                  std::source_location place = std::source_location::current())
      : function_(Wrap(std::forward<Function>(function), place)) {}

  Result operator()(Arguments... arguments) { return function_(std::forward<Arguments>(arguments)...); }
  explicit operator bool() const noexcept { return static_cast<bool>(function_); }

 private:
  template <typename Closure>
  struct Held {
    TrackedUniquePtr<Closure> closure;
    Result operator()(Arguments... arguments) { return (*closure)(std::forward<Arguments>(arguments)...); }
  };

  template <typename Function>
  static std::move_only_function<Result(Arguments...)> Wrap(Function&& function, std::source_location place) {
    using Closure = std::decay_t<Function>;
    if constexpr (sizeof(Closure) <= sizeof(void*) && alignof(Closure) <= alignof(void*) &&
                  std::is_nothrow_move_constructible_v<Closure>) {
      return std::forward<Function>(function);
    } else {
      return Held<Closure>{MakeTrackedUnique<Closure>(place, std::forward<Function>(function))};
    }
  }

  std::move_only_function<Result(Arguments...)> function_;
};

}  // namespace varur
