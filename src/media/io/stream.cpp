/*
 * Keeps a stream's position within its size and turns reads of elements into byte ranges for
 * ReadAt.
 */
#include "media/io/stream.h"

#include <algorithm>

namespace varur {
namespace {

std::uint64_t MoveWithin(std::uint64_t size, std::uint64_t from, std::int64_t offset) {
  const auto forward = static_cast<std::uint64_t>(offset);
  // Needs a start no greater than the size. Negating as unsigned works even for the lowest offset:
  // from 10, -3 gives 7 and -20 gives 0.
  return offset < 0 ? from - std::min(from, 0 - forward) : from + std::min(size - from, forward);
}

}  // namespace

bool Stream::Seek(std::int64_t offset, SeekOrigin origin) {
  switch (origin) {
    case SeekOrigin::kStart: position_ = MoveWithin(size_, 0, offset); break;
    case SeekOrigin::kCurrent: position_ = MoveWithin(size_, position_, offset); break;
    case SeekOrigin::kEnd: position_ = MoveWithin(size_, size_, offset); break;
    default: return false;
  }
  metEnd_ = false;
  OnSeek(position_);
  return true;
}

std::size_t Stream::Read(void* destination, std::size_t elementSize, std::size_t count) {
  if (elementSize == 0) return 0;

  const std::uint64_t wholeElements = std::min<std::uint64_t>(count, Remaining() / elementSize);
  const bool cutShort = wholeElements < count;
  const bool countsPartial = cutShort && wholeElements == 0 && partialElement_ == PartialElement::kCountedAlone;
  // With 10 bytes left, a read of three 4-byte elements returns 2 in each mode, but kNotCounted
  // delivers all 10 bytes and the others 8. Under kCountedAlone the next read delivers the last 2
  // as one element.
  const bool takesPartial = countsPartial || (cutShort && partialElement_ == PartialElement::kNotCounted);
  const auto length = static_cast<std::size_t>(takesPartial ? Remaining() : wholeElements * elementSize);
  if (length == 0) {
    // An element cut short counts as the end even though its bytes remain unread.
    metEnd_ |= cutShort || Remaining() == 0;
    return 0;
  }

  const std::size_t delivered = ReadAt(position_, {static_cast<std::byte*>(destination), length});
  position_ += delivered;
  metEnd_ |= delivered == 0;
  return countsPartial ? 1 : delivered / elementSize;
}

}  // namespace varur
