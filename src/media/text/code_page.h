// The tables that connect the legacy codes with Unicode.
#pragma once

#include <array>

#include "media/text/char_code.h"

namespace varur {

// Both directions give 0 for a character without a counterpart.
class CodePage {
 public:
  // Built on first use. Null for the codes that need no table.
  static const CodePage* Of(CharCodeFormat code);

  char32_t ToUnicode(char32_t value) const { return value < toUnicode_.size() ? toUnicode_[value] : 0; }
  char32_t FromUnicode(char32_t value) const { return value < fromUnicode_.size() ? fromUnicode_[value] : 0; }

 private:
  explicit CodePage(CharCodeFormat code);
  template <CharCodeFormat kCode>
  static const CodePage* Instance();

  void AskPlatform(CharCodeFormat code);
  void Pair(char16_t native, char16_t unicode);

  std::array<char16_t, 0x10000> toUnicode_{};
  std::array<char16_t, 0x10000> fromUnicode_{};
};

}  // namespace varur
