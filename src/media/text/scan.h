// The library's scanf-style scanner.
//
// A value is stored as the type of its target, and %c, %s and %[ ] fill strings, so no directive can write out of
// bounds. A literal that does not match does not end the scan.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "media/text/convert.h"

namespace varur {

using ScanTarget = std::variant<std::int16_t*, std::uint16_t*, std::int32_t*, std::uint32_t*, std::int64_t*,
                                std::uint64_t*, float*, double*, std::string*, std::u16string*>;

// Returns the number of targets that were assigned.
int ScanList(std::u16string_view text, std::u16string_view format, std::span<const ScanTarget> targets);

template <typename... Targets>
int Scan(std::u16string_view text, std::u16string_view format, Targets&... targets) {
  return ScanList(text, format, std::array<ScanTarget, sizeof...(Targets)>{&targets...});
}

template <typename... Targets>
int Scan(std::string_view text, std::string_view format, Targets&... targets) {
  return Scan(ToUtf16(text), ToUtf16(format), targets...);
}

}  // namespace varur
