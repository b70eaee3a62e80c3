// What the runtime's support asks of the operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kest::platform {

// Code page 0 is the system's own. Empty when the system cannot convert.
std::u16string CodePageToWide(std::string_view text, int codePage);
std::string WideToCodePage(std::u16string_view text, int codePage);

// Standard Base64 without line breaks. Nothing when the system's encoder fails.
std::optional<std::string> EncodeBase64(std::span<const std::byte> bytes);

std::u16string ExecutablePath();

// Milliseconds since the system started, wrapping after about 49.7 days.
std::uint32_t TickCount();

}  // namespace kest::platform
