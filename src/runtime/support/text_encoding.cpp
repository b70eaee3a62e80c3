/*
 * Conversions between UTF-8 and a legacy code page go through wide text, with the platform layer
 * doing both halves. The code page comes from the locale's name; by default that is the row chosen
 * by the shared index, looked up again at each call. The index must therefore be set before the
 * game's own text is converted. Checking and measuring work on the UTF-8 bytes directly and ignore
 * the index.
 */
#include "runtime/support/text_encoding.h"

#include <array>
#include <atomic>
#include <bit>

#include "runtime/support/platform.h"
#include "runtime/support/text_chunks.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr int kUtf8CodePage = 65001;

constexpr std::array<std::string_view, 7> kLanguageTables = {
    "jpn_jpn.932", "jpn_jpn.932", "KOR_KOR.949", "cht_hkg.950", "chs_chn.936", "ENU_USA.1252", "DEU_DEU.1252"};
constexpr int kJapaneseRow = 1;

// Conversions on any thread may read this while it is being set, hence the atomic.
constinit std::atomic<int> textEncodingIndex = kJapaneseRow;

// "jpn_jpn.932" gives 932. A name without a number gives 0, which Windows takes as the system's
// code page.
int CodePageOf(std::string_view locale) {
  const auto point = locale.find('.');
  return TextToInt(point == locale.npos ? locale : locale.substr(point + 1));
}

// 0 means ASCII, 1 a continuation byte, and 2 to 4 the length of the character that the byte
// begins.
int LeadingOnes(char byte) { return std::countl_one(static_cast<unsigned char>(byte)); }

// 0 for control characters and for bytes that begin no character.
std::size_t VisibleCharLength(unsigned char lead) {
  if (lead >= 0x20 && lead <= 0x7E) return 1;
  // 0xC0 and 0xC1 could begin only overlong forms, and no Unicode character begins with a byte
  // above 0xF4.
  return lead >= 0xC2 && lead <= 0xF4 ? std::countl_one(lead) : 0;
}

// Half-width katakana and hangul, U+FF66 to U+FFDF, told by their bytes alone: a byte that a cut character lacks
// reads as the text's end, 0.
bool IsHalfWidthForm(std::string_view character) {
  const auto byte = [&](std::size_t at) {
    return at < character.size() ? static_cast<unsigned char>(character[at]) : 0;
  };
  if (byte(0) != 0xEF) return false;
  switch (byte(1)) {
    case 0xBD: return byte(2) >= 0xA6;
    case 0xBE: return true;
    case 0xBF: return byte(2) >= 0x80 && byte(2) <= 0x9F;
    default: return false;
  }
}

}  // namespace

int TextEncodingIndex() { return textEncodingIndex; }

void SetTextEncodingIndex(int index) {
  // The range is checked here, so `GameLocale` can index the table directly.
  textEncodingIndex = index >= 0 && index < std::ssize(kLanguageTables) ? index : kJapaneseRow;
}

std::string_view GameLocale() { return kLanguageTables[TextEncodingIndex()]; }

std::u16string Utf8ToWide(std::string_view text) { return platform::CodePageToWide(text, kUtf8CodePage); }

std::string WideToUtf8(std::u16string_view text) { return platform::WideToCodePage(text, kUtf8CodePage); }

std::string WideToLocaleText(std::u16string_view text, std::string_view locale) {
  if (text.size() >= 2 && (text[0] == 0xFEFF || text[0] == 0xFFFE)) text.remove_prefix(1);
  return platform::WideToCodePage(text, CodePageOf(locale));
}

std::string Utf8ToLocaleText(std::string_view text, std::string_view locale) {
  return platform::WideToCodePage(Utf8ToWide(text), CodePageOf(locale));
}

std::string LocaleTextToUtf8(std::string_view text, std::string_view locale) {
  return WideToUtf8(platform::CodePageToWide(text, CodePageOf(locale)));
}

std::string LocaleTextToUtf8Chunked(std::string_view text, std::string_view locale) {
  // No control code is longer, so a greater length shows that the text was never compiled.
  constexpr unsigned char kLargestLengthByte = 15;

  std::string converted;
  std::string_view rest = text;
  // In the table's double-byte code pages a character's second byte is 0x40 or above, so the
  // search does not hit the middle of a character.
  for (auto mark = rest.find(kChunkMark); mark != rest.npos; mark = rest.find(kChunkMark)) {
    const auto chunk = LeadingChunk(rest.substr(mark));
    if (chunk.size() >= 2 && static_cast<unsigned char>(chunk[1]) > kLargestLengthByte) {
      // Starts over from the whole text and drops the pieces converted so far.
      return LocaleTextToUtf8(text, locale);
    }
    converted.append(LocaleTextToUtf8(rest.substr(0, mark), locale)).append(chunk);
    rest.remove_prefix(mark + chunk.size());
  }
  return converted + LocaleTextToUtf8(rest, locale);
}

bool IsValidUtf8(std::string_view text) {
  int continuationsDue = 0;
  for (const char byte : text) {
    if (byte == '\0' && continuationsDue == 0) break;  // The text ends there, as it would for the system.
    const int ones = LeadingOnes(byte);
    // E3 81 82 makes two continuations due, and each later byte takes one off. A continuation that
    // is not due fails, and so does any other byte while one is due.
    if (ones > 4 || (ones == 1) != (continuationsDue > 0)) return false;
    if (ones == 1) --continuationsDue;
    if (ones > 1) continuationsDue = ones - 1;
  }
  return continuationsDue == 0;
}

int CountTextWidth(std::string_view text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = VisibleCharLength(text[at]);
    // "Aあ" is 1 + 2 = 3 wide. Control and stray bytes add nothing and are passed one at a time.
    if (length > 0) width += length == 1 || IsHalfWidthForm(text.substr(at, length)) ? 1 : 2;
    at += length > 0 ? length : 1;
  }
  return width;
}

}  // namespace kest
