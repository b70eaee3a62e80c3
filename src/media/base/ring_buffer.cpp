/*
 * Keeps the queued bytes in one circular block, starting at start_ and running on from the front
 * when they pass the end. Write reserves room before it copies, and Read is a Peek followed by a
 * Skip.
 */
#include "media/base/ring_buffer.h"

#include <algorithm>
#include <cstdint>

#include "media/base/log.h"

namespace varur {

bool RingBuffer::Reserve(std::size_t count) {
  if (count <= Capacity() - size_) return true;

  const std::size_t spare = size_ * 3 / 2 + 1000;
  // Capped at SIZE_MAX, so a huge count fails to allocate instead of wrapping to a small size.
  const std::size_t capacity = spare + std::min(count, SIZE_MAX - spare);
  Buffer grown;
  if (!grown.Allocate(capacity)) {
    AddLogFormatU16(u"リングバッファの再確保に失敗しました(確保しようとしたサイズ %d byte)", capacity);
    return false;
  }
  // Peek straightens the bytes out at the front of the new block, so start_ can return to 0.
  Peek(grown.Span().first(size_));
  storage_ = std::move(grown);
  start_ = 0;
  return true;
}

bool RingBuffer::Write(std::span<const std::byte> bytes) {
  if (!Reserve(bytes.size())) return false;
  const std::size_t end = Wrap(start_ + size_);
  // With capacity 1000, start 900 and 50 bytes held, writing 100 puts 50 at offset 950 and 50 at
  // 0.
  const std::size_t beforeWrap = std::min(bytes.size(), Capacity() - end);
  std::ranges::copy(bytes.first(beforeWrap), storage_.begin() + end);
  std::ranges::copy(bytes.subspan(beforeWrap), storage_.begin());
  size_ += bytes.size();
  return true;
}

bool RingBuffer::Peek(std::span<std::byte> destination) const {
  if (destination.size() > size_) return false;
  const std::size_t beforeWrap = std::min(destination.size(), Capacity() - start_);
  const auto rest = std::copy_n(storage_.begin() + start_, beforeWrap, destination.begin());
  std::copy_n(storage_.begin(), destination.size() - beforeWrap, rest);
  return true;
}

bool RingBuffer::Read(std::span<std::byte> destination) { return Peek(destination) && Skip(destination.size()); }

bool RingBuffer::Skip(std::size_t count) {
  if (count > size_) return false;
  start_ = Wrap(start_ + count);
  size_ -= count;
  return true;
}

}  // namespace varur
