// One character in UTF-8 and UTF-16. Inline, because whole-text conversions spend their time here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/text/char_code.h"

namespace varur::unicode {

inline constexpr char32_t kLastCodePoint = 0x10FFFF;
inline constexpr char32_t kFirstPaired = 0x10000;

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

constexpr char32_t JoinSurrogates(char32_t high, char32_t low) {
  return ((high & 0x3FF) << 10 | (low & 0x3FF)) + kFirstPaired;
}

// Returns the number of units written: 0, 1 or 2.
constexpr std::size_t WriteUtf16(char32_t value, char16_t* units) {
  if (value < kFirstPaired) {
    units[0] = static_cast<char16_t>(value);
    return 1;
  }
  if (value > kLastCodePoint) return 0;
  units[0] = static_cast<char16_t>(0xD800 | (value - kFirstPaired) >> 10);
  units[1] = static_cast<char16_t>(0xDC00 | (value & 0x3FF));
  return 2;
}

// The lowest value that needs more bytes than the index says. The old five- and six-byte forms are understood.
inline constexpr char32_t kUtf8Limits[] = {0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000, 0x80000000};

constexpr int Utf8ByteCount(char first) {
  const int ones = std::countl_one(static_cast<std::uint8_t>(first));
  if (ones == 0) return 1;
  return ones >= 2 && ones <= 6 ? ones : -1;
}

// The text is not empty.
constexpr DecodedChar ReadUtf8(std::string_view text) {
  const auto first = static_cast<std::uint8_t>(text[0]);
  if (first < 0x80) return {first, 1};
  const auto size = static_cast<std::size_t>(Utf8ByteCount(text[0]));
  if (size > text.size()) return {};

  char32_t value = first & (0x7F >> size);
  for (std::size_t i = 1; i < size; ++i) {
    if (text[i] == 0) return {};
    value = value << 6 | (text[i] & 0x3F);
  }
  // An overlong form would carry "." or "/" past a check of the bytes.
  if (value < kUtf8Limits[size - 1]) return {};
  return {value, size};
}

constexpr EncodedChar WriteUtf8(char32_t value) {
  if (value < 0x80) return {{static_cast<char>(value)}, 1};
  EncodedChar encoded{.size = 2};
  while (value >= kUtf8Limits[encoded.size]) {
    if (++encoded.size > encoded.bytes.size()) return {};
  }
  for (std::size_t i = encoded.size - 1; i > 0; --i, value >>= 6) {
    encoded.bytes[i] = static_cast<char>(0x80 | (value & 0x3F));
  }
  encoded.bytes[0] = static_cast<char>(0xFF00 >> encoded.size | value);
  return encoded;
}

}  // namespace varur::unicode
