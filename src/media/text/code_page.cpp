/*
 * Builds, for each legacy code, a pair of tables that turn its values into UTF-16 units and back.
 * The first request for a code fills its page by asking the platform about one value after
 * another, and later requests share the finished page.
 */
#include "media/text/code_page.h"

#include <utility>

#include "media/text/platform.h"

namespace varur {
namespace {

// Where ISO 8859-15 departs from Windows-1252.
constexpr std::pair<char16_t, char16_t> kLatin9Changes[] = {{0xA4, u'€'}, {0xA6, u'Š'}, {0xA8, u'š'}, {0xB4, u'Ž'},
                                                            {0xB8, u'ž'}, {0xBC, u'Œ'}, {0xBD, u'œ'}, {0xBE, u'Ÿ'}};

}  // namespace

template <CharCodeFormat kCode>
const CodePage* CodePage::Instance() {
  // Each template argument has its own static, so each code gets one page, built once even when
  // threads race for it.
  static const CodePage page(kCode);
  return &page;
}

const CodePage* CodePage::Of(CharCodeFormat code) {
  using enum CharCodeFormat;
  switch (code) {
    case kShiftJis: return Instance<kShiftJis>();
    case kGb2312: return Instance<kGb2312>();
    case kUhc: return Instance<kUhc>();
    case kBig5: return Instance<kBig5>();
    case kWindows1252: return Instance<kWindows1252>();
    case kIso8859_15: return Instance<kIso8859_15>();
    default: return nullptr;
  }
}

CodePage::CodePage(CharCodeFormat code) {
  if (code != CharCodeFormat::kIso8859_15) {
    AskPlatform(code);
    return;
  }
  AskPlatform(CharCodeFormat::kWindows1252);
  // Has to follow AskPlatform, since a later Pair overwrites an earlier one: the euro sign is then
  // written back as 0xA4 instead of 0x80.
  for (const auto& [native, unicode] : kLatin9Changes) Pair(native, unicode);
}

// Values are tried in rising order, so of several that mean one character the highest is the one written back.
void CodePage::AskPlatform(CharCodeFormat code) {
  const auto ask = [&](int value, std::string_view bytes) {
    const char16_t unicode = platform::DecodeCodePageChar(std::to_underlying(code), bytes);
    if (unicode != 0) Pair(static_cast<char16_t>(value), unicode);
  };
  for (int value = 1; value <= 0xFF; ++value) {
    const auto byte = static_cast<char>(value);
    ask(value, {&byte, 1});
  }
  for (int value = 0x8100; value < 0xFF00; ++value) {
    const char bytes[] = {static_cast<char>(value >> 8), static_cast<char>(value)};
    // ReadCharCode refuses a second byte of 0, so none is entered. The length test drops values
    // whose first byte is no lead byte, which leaves kWindows1252 without two-byte entries.
    if (bytes[1] != 0 && GetCharByteCount({bytes, 2}, code) == 2) ask(value, {bytes, 2});
  }
}

void CodePage::Pair(char16_t native, char16_t unicode) {
  toUnicode_[native] = unicode;
  fromUnicode_[unicode] = native;
}

}  // namespace varur
