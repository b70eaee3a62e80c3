// Conversions between the runtime's UTF-8, wide text and the legacy code page of the game's language.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// The game's row in the table of locales, as its basic data gives it. A row that does not exist counts as Japanese.
int TextEncodingIndex();
void SetTextEncodingIndex(int index);

// The name of that row, such as "jpn_jpn.932". The number is the code page; without one the system's is used.
std::string_view GameLocale();

// All of these are safe on any thread and never fail: what has no counterpart becomes a replacement character.
std::u16string Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::u16string_view text);
std::string WideToLocaleText(std::u16string_view text, std::string_view locale = GameLocale());  // drops a leading BOM
std::string Utf8ToLocaleText(std::string_view text, std::string_view locale = GameLocale());
std::string LocaleTextToUtf8(std::string_view text, std::string_view locale = GameLocale());

// For compiled message text: its chunks pass through unchanged.
std::string LocaleTextToUtf8Chunked(std::string_view text, std::string_view locale = GameLocale());

// Checks the framing only; overlong forms and surrogates pass.
bool IsValidUtf8(std::string_view text);

// In half-width units.
int CountTextWidth(std::string_view text);

}  // namespace kest
