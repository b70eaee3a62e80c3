// The queue of typed text and editing commands between the window and the active field.
#pragma once

#include <string>

#include "media/base/tracked.h"

namespace varur {

// The units that are commands rather than text.
namespace control {

inline constexpr char16_t kSelectAll = 0x01;
inline constexpr char16_t kCopy = 0x03;
inline constexpr char16_t kBackspace = 0x08;
inline constexpr char16_t kTab = 0x09;
inline constexpr char16_t kEnter = 0x0D;
inline constexpr char16_t kDelete = 0x10;
inline constexpr char16_t kPageDown = 0x15;
inline constexpr char16_t kPaste = 0x16;
inline constexpr char16_t kPageUp = 0x17;
inline constexpr char16_t kCut = 0x18;
inline constexpr char16_t kEnd = 0x19;
inline constexpr char16_t kHome = 0x1A;
inline constexpr char16_t kEscape = 0x1B;
inline constexpr char16_t kRight = 0x1C;
inline constexpr char16_t kLeft = 0x1D;
inline constexpr char16_t kUp = 0x1E;
inline constexpr char16_t kDown = 0x1F;

}  // namespace control

constexpr bool IsControlUnit(char16_t unit) { return unit < u' '; }
constexpr bool IsSurrogatePair(char16_t first, char16_t second) {
  return (first & 0xFC00) == 0xD800 && (second & 0xFC00) == 0xDC00;
}

// The first character of a text that is not empty: one unit, or a surrogate pair.
constexpr std::u16string_view FirstCharacter(std::u16string_view text) {
  return text.substr(0, text.size() > 1 && IsSurrogatePair(text[0], text[1]) ? 2 : 1);
}

class CharBuffer {
 public:
  static constexpr std::size_t kCapacity = 1024;

  // False when the buffer is full.
  bool Push(char16_t unit);
  // One character. Empty when there is none, or when the first half of a pair still waits for its second.
  std::u16string Pop();

  bool Empty() const { return units_.empty(); }
  bool Full() const { return units_.size() == kCapacity; }
  void Clear() { units_.clear(); }

 private:
  TrackedDeque<char16_t> units_{TrackedAllocator<char16_t>()};
};

}  // namespace varur
