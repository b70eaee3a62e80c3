/*
 * Pairs the spelling of each escape with its code and number form or with the value it stands for,
 * and converts codes to bytes and back. EncodeTextCode and ReadTextCode take digits, bias and
 * closing mark from the same table entry, found by FindEscape, so a number in range is read as it
 * was written. Changing a form therefore changes how texts that are already compiled are read.
 */
#include "runtime/presentation/text/text_codes.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "media/text/char_code.h"
#include "runtime/support/text_chunks.h"

namespace kest {
namespace {

using enum TextCode;

constexpr std::size_t kHeadSize = 3;  // The mark, the length and the code.
constexpr int kDigitBits = 6;
constexpr int kDigitMask = (1 << kDigitBits) - 1;
constexpr int kZeroDigit = 14;  // Keeps a terminating zero, the mark and a carriage return out of every number.

// An offset of 5000 is stored as 10000, in digits 156 and 16; the first digit is not held to 63.
constexpr NumberForm kOffset{.digits = 2, .closingMark = true, .lowest = -5000, .highest = 5000, .bias = 5000};
constexpr NumberForm kIconNumber{.digits = 3, .highest = 9999};
// The bias of 1 lets -1 be stored as 0.
constexpr NumberForm kColorOrNone{.digits = 3, .lowest = -1, .highest = 9999, .bias = 1};

constexpr NumberForm Closed(int digits, int lowest, int highest) { return {digits, true, lowest, highest}; }

constexpr Escape Numbered(std::string_view spelling, TextCode code, NumberForm number, MessageKey unclosed) {
  return {spelling, code, number, unclosed};
}

constexpr Escape Value(std::string_view spelling, TextValue value, MessageKey unclosed, int variableSet = 0) {
  return {.spelling = spelling, .unclosed = unclosed, .value = value, .variableSet = variableSet};
}

// The third character is the set, such as 3 in \v3[, so a set of two digits would not fit here.
constexpr Escape NumberOfSet(std::string_view spelling) {
  return Value(spelling, TextValue::kNumber, "エラー：\\v?の「]」が見つかりません", spelling[2] - '0');
}

constexpr Escape DatabaseValue(std::string_view spelling, TextValue database) {
  return Value(spelling, database, "エラー：\\?dbの「]」が見つかりません");
}

// A code with two spellings decompiles to the first.
constexpr Escape kEscapes[] = {
    {"\\", kBackslash},
    {"\\\\", kBackslash},
    {"\r", kNone},

    Numbered("\\c[", kColor, Closed(3, 0, 9999), "エラー：\\cの「]」が見つかりません"),
    Numbered("\\cE[", kEdgeColor, kColorOrNone, "エラー：\\cE[の「]」が見つかりません"),
    Numbered("\\cS[", kShadowColor, kColorOrNone, "エラー：\\cS[の「]」が見つかりません"),
    Numbered("\\font[", kFace, Closed(1, 0, 3), "エラー：\\fontの「]」が見つかりません"),
    Numbered("\\f[", kSize, Closed(2, 2, 999), "エラー：\\fの「]」が見つかりません"),
    Numbered("\\f+[", kSizeChange, kOffset, "エラー：\\f+[の「]」が見つかりません"),
    Numbered("\\wE[", kEdgeWidth, Closed(2, 1, 5), "エラー：\\wE[の「]」が見つかりません"),
    {"\\E", kEdgeOn},
    {"\\N", kEdgeOff},
    {"\\A+", kAntialiasOn},
    {"\\A-", kAntialiasOff},
    {"\\sh+", kShadowOn},
    {"\\sh-", kShadowOff},

    {"<L>", kAlignLeft},
    {"<C>", kAlignCenter},
    {"<R>", kAlignRight},
    Numbered("\\m[", kLineHeight, Closed(2, 1, std::numeric_limits<int>::max()), "エラー：\\mの「]」が見つかりません"),
    Numbered("\\-[", kLetterSpacing, {1, false, -100, 100, 120 - kZeroDigit}, "エラー：\\-の「]」が見つかりません"),
    Numbered("\\space[", kLineSpacing, {2, false, -1000, 1000, 1000}, "エラー：\\spaceの「]」が見つかりません"),
    Numbered("\\mx[", kMoveX, kOffset, "エラー：\\mxの「]」が見つかりません"),
    Numbered("\\my[", kMoveY, kOffset, "エラー：\\myの「]」が見つかりません"),
    Numbered("\\ax[", kSetX, kOffset, "エラー：\\axの「]」が見つかりません"),
    Numbered("\\ay[", kSetY, kOffset, "エラー：\\ayの「]」が見つかりません"),
    Numbered("\\bx[", kLineStart, kOffset, "エラー：\\bx[の「]」が見つかりません"),

    {"\\r[", kRuby},
    Numbered("\\i[", kIcon, kIconNumber, "エラー：\\iの「]」が見つかりません"),
    Numbered("\\iS[", kSharpIcon, kIconNumber, "エラー：\\iの「]」が見つかりません"),
    {"\\img[", kImage},
    {"\\imgS[", kSharpImage},
    Numbered("\\isize[", kImageSize, {.digits = 3, .highest = 999}, "エラー：\\isize[の「]」が見つかりません"),

    Numbered("\\sp[", kSpeed, Closed(3, 1, 60000), "エラー：\\spの「]」が見つかりません"),
    {"\\>", kInstantOn},
    {"\\<", kInstantOff},
    {"\\.", kPause},
    {"\\!", kWaitForKey},
    {"\\^", kAutoClose},

    Value("\\v[", TextValue::kNumber, "エラー：\\v[の「]」が見つかりません"),
    NumberOfSet("\\v1["),
    NumberOfSet("\\v2["),
    NumberOfSet("\\v3["),
    NumberOfSet("\\v4["),
    NumberOfSet("\\v5["),
    NumberOfSet("\\v6["),
    NumberOfSet("\\v7["),
    NumberOfSet("\\v8["),
    NumberOfSet("\\v9["),
    Value("\\s[", TextValue::kString, "エラー：\\sの「]」が見つかりません"),
    Value("\\self[", TextValue::kMapSelf, "エラー：\\selfの「]」が見つかりません"),
    Value("\\cself[", TextValue::kCommonSelf, "エラー：\\cselfの「]」が見つかりません"),
    Value("\\sys[", TextValue::kSystemNumber, "エラー：\\sysの「]」が見つかりません"),
    Value("\\sysS[", TextValue::kSystemString, "エラー：\\sysSの「]」が見つかりません"),
    Value("\\pic[", TextValue::kPictureName, "エラー：\\pic[の「]」が見つかりません"),
    DatabaseValue("\\udb[", TextValue::kUserDatabase),
    DatabaseValue("\\cdb[", TextValue::kChangeableDatabase),
    DatabaseValue("\\sdb[", TextValue::kSystemDatabase),
};

// Drawing looks up every code of every text in every frame.
constexpr auto kEscapeByCode = [] {
  std::array<const Escape*, 256> byCode{};
  // Runs backwards, so that the first of two spellings with one code is the one that stays.
  for (std::size_t i = std::size(kEscapes); i-- > 0;) byCode[std::to_underlying(kEscapes[i].code)] = &kEscapes[i];
  // Escapes that stand for values all carry kNone; without this line, FindEscape(kNone) would
  // return an entry instead of null.
  byCode[std::to_underlying(kNone)] = nullptr;
  return byCode;
}();

// Bytes 15 and 16 give 1 * 64 + 2 = 66. They are read unsigned, since a first digit can pass 127.
int ReadDigits(std::string_view digits) {
  int number = 0;
  for (const unsigned char digit : digits) number = number * (1 << kDigitBits) + digit - kZeroDigit;
  return number;
}

}  // namespace

std::span<const Escape> AllEscapes() { return kEscapes; }

const Escape* FindEscape(TextCode code) { return kEscapeByCode[std::to_underlying(code)]; }

// Colour 300 becomes the mark, 6, 2, 14, 18, 58 and the mark: the size of 7 less one, the code,
// then the digits 0, 4 and 44, each raised by 14.
std::string EncodeTextCode(TextCode code, int number) {
  const Escape* const escape = FindEscape(code);
  if (!escape) return {};
  const NumberForm& form = escape->number;

  std::string chunk{kChunkMark, static_cast<char>(escape->CompiledSize() - 1), static_cast<char>(code)};
  for (int place = form.digits - 1; place >= 0; --place) {
    const int digits = (number + form.bias) >> place * kDigitBits;
    // The first digit goes unmasked, so it can carry more than six bits: a letter spacing of 100
    // is 100 + 106 + 14 = 220 in its single byte.
    chunk += static_cast<char>(kZeroDigit + (place == form.digits - 1 ? digits : digits & kDigitMask));
  }
  if (form.closingMark) chunk += kChunkMark;
  return chunk;
}

// A damaged chunk yields kNone together with its whole size, so that the caller can still step
// over it.
CompiledCode ReadTextCode(std::string_view text) {
  const std::string_view chunk = LeadingChunk(text);
  const CompiledCode damaged{.size = chunk.size()};
  // The size is tested first, because the length and code bytes can be read only from a chunk that
  // has them.
  if (chunk.size() < kHeadSize || chunk.size() != static_cast<unsigned char>(chunk[1]) + 1u) return damaged;
  const Escape* const escape = FindEscape(static_cast<TextCode>(chunk[2]));
  if (!escape) return damaged;

  // Sizes were once stored with one digit.
  const bool shortSize = escape->code == kSize && chunk.size() == escape->CompiledSize() - 1;
  if (chunk.size() != escape->CompiledSize() && !shortSize) return damaged;
  // A size with one digit takes 5 bytes instead of 6; a digit byte of 38 then reads as 24.
  const int stored = ReadDigits(chunk.substr(kHeadSize, shortSize ? 1 : escape->number.digits));
  return {escape->code, stored - escape->number.bias, chunk.size()};
}

std::size_t LeadingCharacterSize(std::string_view text) {
  // The library's count is held within the text, as a step of 0 would keep a scan from ending. An
  // empty text would give clamp an upper limit below the lower one.
  return std::clamp<std::ptrdiff_t>(varur::GetCharByteCount(text, varur::CharCodeFormat::kUtf8), 1, std::ssize(text));
}

}  // namespace kest
