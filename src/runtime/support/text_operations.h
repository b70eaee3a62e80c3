// Small operations on UTF-8 text. To fill in a message, see the catalogue.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kest {

// Replacements are not searched again. An empty search text changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement);

// As much of the text as fits in `maxBytes` without cutting a character.
std::string_view LeadingCharacters(std::string_view text, std::size_t maxBytes);
std::string_view TrailingCharacters(std::string_view text, std::size_t maxBytes);

// Only A to Z change.
std::string ToLowerAscii(std::string_view text);

inline std::string IntToText(int value) { return std::to_string(value); }

// Reads like `atoi`, but stops at the limits of an int.
int TextToInt(std::string_view text);

// Standard Base64 without line breaks, from the system's encoder; empty when that fails.
std::string EncodeBase64(std::span<const std::byte> bytes);

// "&" and "=" pass unchanged, so the text may hold ready-made key=value pairs.
std::string UrlEncode(std::string_view text);

}  // namespace kest
