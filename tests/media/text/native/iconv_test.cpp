/*
 * Compares the Unicode conversions with the system's iconv over the whole range of code points.
 * One UTF-32 text is converted by both, the results must match byte for byte, and iconv's output
 * must convert back to the same text.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include "media/text/convert.h"

namespace varur {
namespace {

std::string Iconv(std::string text, const char* from, const char* to) {
  // Four times the input is ample, since no form used here takes more than four bytes for a
  // character.
  std::string result(text.size() * 4, 0);
  char* in = text.data();
  char* out = result.data();
  std::size_t inLeft = text.size();
  std::size_t outLeft = result.size();
  const iconv_t converter = iconv_open(to, from);
  iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  EXPECT_EQ(inLeft, 0U);
  return result.substr(0, result.size() - outLeft);
}

TEST(Iconv, AgreesOnEveryCodePointInEveryUnicodeForm) {
  std::u32string all;
  // Zero is left out because it would end the text, and the jump from 0xD7FF to 0xE000 passes over
  // the surrogates, which are not characters.
  for (char32_t value = 1; value <= 0x10FFFF; value = value == 0xD7FF ? 0xE000 : value + 1) all += value;
  // Taking the memory as it stands for UTF-32LE relies on a little-endian machine.
  const std::string utf32(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(char32_t));

  for (const auto& [code, name] : {std::pair{CharCodeFormat::kUtf8, "UTF-8"},
                                   {CharCodeFormat::kUtf16Le, "UTF-16LE"},
                                   {CharCodeFormat::kUtf16Be, "UTF-16BE"},
                                   {CharCodeFormat::kUtf32Be, "UTF-32BE"}}) {
    const std::string expected = Iconv(utf32, "UTF-32LE", name);
    EXPECT_TRUE(ConvertStringCode(utf32, CharCodeFormat::kUtf32Le, code) == expected) << name;
    EXPECT_TRUE(ConvertStringCode(expected, code, CharCodeFormat::kUtf32Le) == utf32) << name;
  }
  const std::string utf8 = Iconv(utf32, "UTF-32LE", "UTF-8");
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  EXPECT_TRUE(Utf16Bytes(utf16) == Iconv(utf32, "UTF-32LE", "UTF-16LE"));
  EXPECT_TRUE(Utf16ToUtf8(utf16) == utf8);
}

}  // namespace
}  // namespace varur
