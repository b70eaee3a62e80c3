// The owner of bulk memory: pixels, samples, file images.
//
//   Buffer pixels;
//   if (!pixels.Allocate(pitch * height)) return AddLogTextFail(u"...");
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <source_location>
#include <span>
#include <type_traits>
#include <utility>

#include "media/base/memory.h"

namespace varur {

// A movable array from the tracked allocator that converts to std::span. Running out of memory is a result, not an
// exception, because sizes come from files; the buffer is then as it was.
template <typename T>
class TrackedBuffer {
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 16);

 public:
  TrackedBuffer() = default;
  TrackedBuffer(TrackedBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  TrackedBuffer& operator=(TrackedBuffer other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~TrackedBuffer() { TrackedFree(data_); }

  // Replaces the contents by `count` elements of no particular value.
  [[nodiscard]] bool Allocate(std::size_t count, std::source_location place = std::source_location::current()) {
    TrackedBuffer fresh;
    if (!fresh.Resize(count, place)) return false;
    *this = std::move(fresh);
    return true;
  }

  [[nodiscard]] bool AllocateZeroed(std::size_t count, std::source_location place = std::source_location::current()) {
    if (!Allocate(count, place)) return false;
    std::memset(static_cast<void*>(data_), 0, count * sizeof(T));
    return true;
  }

  [[nodiscard]] bool Assign(std::span<const T> source, std::source_location place = std::source_location::current()) {
    TrackedBuffer copy;
    if (!copy.Resize(source.size(), place)) return false;
    std::copy(source.begin(), source.end(), copy.data_);
    *this = std::move(copy);
    return true;
  }

  // Keeps the elements that fit. Added ones have no particular value.
  [[nodiscard]] bool Resize(std::size_t count, std::source_location place = std::source_location::current()) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
    void* const block = TrackedRealloc(data_, count * sizeof(T), place);
    if (!block) return false;
    data_ = static_cast<T*>(block);
    size_ = count;
    return true;
  }

  void Reset() { *this = TrackedBuffer(); }

  std::span<T> Span() { return {data_, size_}; }
  std::span<const T> Span() const { return {data_, size_}; }
  T& operator[](std::size_t index) { return Span()[index]; }
  const T& operator[](std::size_t index) const { return Span()[index]; }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

using Buffer = TrackedBuffer<std::byte>;

}  // namespace varur
