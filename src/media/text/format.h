// The library's printf-style formatter.
//
// Arguments keep their types, so a directive cannot misread one: %s takes narrow text (in the current code) and wide
// text alike, and a directive without a fitting argument prints zero or nothing. Integers are cut to 32 bits unless
// the directive says "ll" or "I64". Halves round down, exponents have three digits and infinity is "1.#INF00".
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace varur {

struct FormatArgument {
  FormatArgument() = default;
  template <typename T>
    requires std::integral<T> || std::is_enum_v<T>
  FormatArgument(T value) : integer(static_cast<std::int64_t>(value)), real(static_cast<double>(integer)) {}
  FormatArgument(double value) : real(value) {}
  FormatArgument(const void* address) : FormatArgument(reinterpret_cast<std::uintptr_t>(address)) {}
  FormatArgument(const char* text) : narrow(text ? text : ""), isNull(!text) {}
  FormatArgument(const char16_t* text) : wide(text ? text : u""), isNull(!text) {}
  FormatArgument(const wchar_t*) = delete;  // Pass it through FromWide.
  FormatArgument(std::string_view text) : narrow(text) {}
  FormatArgument(std::u16string_view text) : wide(text) {}
  FormatArgument(const std::string& text) : narrow(text) {}
  FormatArgument(const std::u16string& text) : wide(text) {}

  std::int64_t integer = 0;
  double real = 0;
  std::string_view narrow;
  std::u16string_view wide;
  bool isNull = false;
};

// The result has at most `limit` units: the formatting ends at the first piece (a character, a sign, a number's digits,
// one padding character) that would pass it, and only a string's text is cut to what fits. It also ends at a unit of
// the format that cannot begin a character. %c and %C take one unit of their code and carry its character over.
inline constexpr std::size_t kNoFormatLimit = 0x7FFFFFFE;
std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments,
                       std::size_t limit = kNoFormatLimit);
std::u16string FormatList(std::u16string_view format, std::span<const FormatArgument> arguments,
                          std::size_t limit = kNoFormatLimit);

template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

}  // namespace varur
