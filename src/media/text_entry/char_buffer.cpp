/*
 * Queues UTF-16 units one at a time and hands them back as whole characters, so a pair pushed in
 * two steps comes out in one piece.
 */
#include "media/text_entry/char_buffer.h"

namespace varur {
namespace {

constexpr char16_t kAnyLowSurrogate = 0xDC00;

}  // namespace

bool CharBuffer::Push(char16_t unit) {
  if (Full()) return false;
  units_.push_back(unit);
  return true;
}

std::u16string CharBuffer::Pop() {
  // 0xD83D alone stays queued; once 0xDE00 follows, both leave together.
  if (units_.empty() || (units_.size() == 1 && IsSurrogatePair(units_[0], kAnyLowSurrogate))) return {};
  const auto end = units_.begin() + (units_.size() > 1 && IsSurrogatePair(units_[0], units_[1]) ? 2 : 1);
  std::u16string character(units_.begin(), end);
  units_.erase(units_.begin(), end);
  return character;
}

}  // namespace varur
