// A first-in, first-out queue of bytes that grows as needed. Its user does the locking.
#pragma once

#include <cstddef>
#include <span>

#include "media/base/buffer.h"

namespace varur {

// A call that returns false has changed nothing.
class RingBuffer {
 public:
  // Makes room for `count` more bytes.
  [[nodiscard]] bool Reserve(std::size_t count);
  [[nodiscard]] bool Write(std::span<const std::byte> bytes);

  // These fail when fewer bytes are held.
  bool Peek(std::span<std::byte> destination) const;
  bool Read(std::span<std::byte> destination);
  bool Skip(std::size_t count);

  // Drops the bytes and keeps the memory.
  void Clear() { start_ = size_ = 0; }

  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return storage_.size(); }

 private:
  std::size_t Wrap(std::size_t offset) const { return offset < Capacity() ? offset : offset - Capacity(); }

  Buffer storage_;
  std::size_t start_ = 0;
  std::size_t size_ = 0;
};

}  // namespace varur
