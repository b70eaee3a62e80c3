// The printf-style placeholders of catalogue texts, read the same way by the compiler's check and by the formatter.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kest {

enum class ArgumentKind { kInteger, kReal, kText };

template <typename T>
consteval ArgumentKind ArgumentKindOf() {
  if (std::integral<T>) return ArgumentKind::kInteger;
  return std::floating_point<T> ? ArgumentKind::kReal : ArgumentKind::kText;
}

struct Placeholder {
  std::size_t begin;
  std::size_t end;
  std::string_view options;  // flags, width and precision
  ArgumentKind kind;
};

// The first placeholder at or after `from`. A percent sign that starts none, as in "[%]", is plain text.
constexpr std::optional<Placeholder> FindPlaceholder(std::string_view text, std::size_t from = 0) {
  for (auto begin = text.find('%', from); begin != text.npos; begin = text.find('%', begin + 1)) {
    auto letter = text.find_first_not_of(" .0123456789", begin + 1);
    if (letter == text.npos) break;
    const auto options = text.substr(begin + 1, letter - begin - 1);
    if (text.substr(letter).starts_with("I64d")) letter += 3;
    switch (text[letter]) {
      case 'd':
      case 'i': return Placeholder{begin, letter + 1, options, ArgumentKind::kInteger};
      case 'f': return Placeholder{begin, letter + 1, options, ArgumentKind::kReal};
      case 's': return Placeholder{begin, letter + 1, options, ArgumentKind::kText};
    }
  }
  return std::nullopt;
}

}  // namespace kest
