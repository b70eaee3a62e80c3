/*
 * Checks PixelFormatConvertBlt, which converts a rectangle of pixels between formats, and
 * DownsampleHalfBlt, which halves an image. Most cases go through Convert: it builds a one-row
 * source and target, runs the conversion with the given options and returns the target's raw pixel
 * values. The conversion has a quick way for common pairs of formats, which widens with zeros, and
 * a general one, which scales, so the same colour can give different results depending on formats
 * and options. The tests fix which way applies and which option wins when several are given.
 */
#include "media/image/pixel_convert.h"

#include "test_images.h"

namespace varur {
namespace {

constexpr ColorFormat kOneByte = IntegerChannelFormat(1, 8);

// Converts one row into a target whose pixels are all 7.
Values Convert(const ColorFormat& from, const Values& values, const ColorFormat& to,
               const ConvertOptions& options = {}) {
  const Size size = {static_cast<int>(values.size()), 1};
  const BaseImage source = ImageOf(from, size, values);
  // The 7s show which pixels a conversion left alone, as a skipped pixel keeps its 7.
  BaseImage target = ImageOf(to, size, Values(values.size(), 7));
  EXPECT_TRUE(PixelFormatConvertBlt(target.AsTarget(), {}, source.AsSource(), source.Bounds(), options));
  return ValuesOf(target);
}

ColorFormat PaletteOf(const Values& entries, bool hasAlpha = false) {
  Palette palette{};
  // Entries beyond those given stay zero.
  std::ranges::transform(entries, palette.begin(), ColorU8::FromArgb);
  return PaletteFormat(palette, hasAlpha);
}

TEST(PixelConvert, ConvertsOnePixel) {
  const struct {
    ColorFormat from;
    std::uint32_t value;
    ColorFormat to;
    std::uint32_t expected;
  } cases[] = {
      // The common pairs widen with zeros and choose their own spare bits.
      {kFormatR5G6B5, 0xFFFF, kFormatABGR32, 0xFFF8FCF8},
      {kFormatR5G6B5, 0xFFFF, kFormatXRGB32, 0x00F8FCF8},
      {kFormatR5G6B5, 0xF820, kFormatX1R5G5B5, 0x7C00},
      {kFormatR5G6B5, 0x07E0, kFormatA1R5G5B5, 0x83E0},
      {kFormatX1R5G5B5, 0x8421, kFormatR5G6B5, 0x0861},
      {kFormatX1R5G5B5, 0x7C02, kFormatA4R4G4B4, 0xFF01},
      {kFormatX1R5G5B5, 0x7C01, kFormatARGB32, 0xFFF80008},
      {kFormatA1R5G5B5, 0xFC00, kFormatABGR32, 0xFF0000F8},
      {kFormatA1R5G5B5, 0x7C00, kFormatABGR32, 0x000000F8},
      {kFormatRGB24, 0x123456, kFormatXRGB32, 0xFF123456},
      {kFormatRGB24, 0xFF0008, kFormatX1R5G5B5, 0x7C01},
      {kFormatBGR24, 0xFF0008, kFormatX1R5G5B5, 0x841F},
      {kFormatBGR24, 0x123456, kFormatARGB32, 0xFF563412},
      {kFormatARGB32, 0x40123456, kFormatXRGB32, 0x40123456},
      {kFormatARGB32, 0x40123456, kFormatABGR32, 0x40563412},
      {kOneByte, 64, kFormatARGB32, 0x40404040},
      {IntegerChannelFormat(2, 8), 0x2010, kFormatXBGR32, 0x20102010},
      {PaletteOf({0, 0x40123456}), 1, kFormatARGB32, 0xFF123456},
      {PaletteOf({0, 0x40123456}, true), 1, kFormatABGR32, 0x40563412},
      {PaletteOf({0, 0x40123456}, true), 1, kFormatXRGB32, 0xFF123456},
      {PaletteOf({0, 0xFFFFFF}), 1, kFormatX1R5G5B5, 0x7FFF},
      // All others scale.
      {kFormatR5G6B5, 0xFFF0, kFormatARGB32, 0xFFFFFF83},
      {kFormatARGB32, 0x00FF0008, kFormatX1R5G5B5, 0xFC01},
      {kFormatARGB32, 0x80FF2010, kFormatA4R4G4B4, 0x8F21},
      {kFormatA4R4G4B4, 0x8F21, kFormatRGB24, 0xFF2211},
      {PackedFormat(32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000), 0x400803FF, kFormatARGB32, 0x55FF8000},
      {IntegerChannelFormat(2, 16), 0x12FF34FF, kFormatARGB32, 0xFF3412FF},
      {FloatChannelFormat(2, 16), 0xB8003E00, kFormatARGB32, 0xFFFF00FF},  // 1.5 and -0.5.
      {FloatChannelFormat(1, 32), 0x3F000000, kFormatARGB32, 0xFF7FFFFF},  // 0.5.
      {kFormatRGB24, 0x01FF00, IntegerChannelFormat(2, 16), 0xFFFF0101},
      {kFormatR5G6B5, 0xF800, FloatChannelFormat(2, 16), 0x00003C00},
      {IntegerChannelFormat(1, 16), 0x8001, FloatChannelFormat(1, 32), std::bit_cast<std::uint32_t>(32769 / 65535.0f)},
      // Channel formats keep their values in their own format, not cut to 8 bits: half 0.3 and 1.5.
      {FloatChannelFormat(1, 32), 0x40490FDB, FloatChannelFormat(1, 32), 0x40490FDB},
      {FloatChannelFormat(2, 16), 0x3E0034CD, FloatChannelFormat(2, 16), 0x3E0034CD},
      {kFormatR5G6B5, 0xFFFF, Gray8Format(), 255},
  };
  // Two rows show the difference between the ways: 5-bit blue 31 widens to 0xF8, while blue 16
  // scales to 16 * 255 / 31 = 131, or 0x83. The case number printed is the position in the table.
  for (const auto& c : cases) EXPECT_EQ(Convert(c.from, {c.value}, c.to), Values{c.expected}) << "case " << &c - cases;
}

TEST(PixelConvert, WritesOnlyTheRectangle) {
  const BaseImage source = ImageOf(kFormatRGB24, {3, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  BaseImage target = ImageOf(kFormatBGR24, {4, 3});
  // An empty rectangle is refused. The next call returns 0, which is success, so callers must tell
  // an absent value from zero.
  EXPECT_FALSE(PixelFormatConvertBlt(target.AsTarget(), {}, source.AsSource(), {1, 1, 1, 3}));
  // The source rectangle holds 5, 6 and 8, 9. Mirrored, 6, 5 and 9, 8 land from column 1 on, with
  // red and blue swapped in memory.
  EXPECT_EQ(PixelFormatConvertBlt(target.AsTarget(), {1, 0}, source.AsSource(), {1, 1, 3, 3}, {.mirror = true}), 0);
  EXPECT_EQ(ValuesOf(target), (Values{0, 0x60000, 0x50000, 0, 0, 0x90000, 0x80000, 0, 0, 0, 0, 0}));
}

TEST(PixelConvert, MirroringScalesAndSkipsNothing) {
  // Mirroring takes the scaling way even for a common pair: white becomes 0xFFFFFFFF here, not
  // 0xFFF8FCF8 as in the table.
  EXPECT_EQ(Convert(kFormatR5G6B5, {0xFFFF, 0}, kFormatABGR32, {.mirror = true}), (Values{0xFF000000, 0xFFFFFFFF}));
  // The pixel value to skip has no effect when mirroring, so the 1 is copied too.
  EXPECT_EQ(Convert(kFormatRGB24, {1, 2}, kFormatRGB24, {.skippedPixel = 1, .mirror = true}), (Values{2, 1}));
  EXPECT_EQ(Convert(Gray8Format(), {1, 2}, Pal8Format(true), {.mirror = true}), (Values{2, 1}));
  // 16-bit channels keep their low bytes.
  EXPECT_EQ(
      Convert(IntegerChannelFormat(2, 16), {0x12345678, 0x9ABCDEF0}, IntegerChannelFormat(2, 16), {.mirror = true}),
      (Values{0x9ABCDEF0, 0x12345678}));
}

TEST(PixelConvert, TransparentColorAppliesOnlyWhereNothingElseGivesAlpha) {
  const ConvertOptions red = {.transparentColor = MakeColorU8(255, 0, 0, 9)};
  // Only the colour is compared, neither the 9 in the option nor the spare byte 0x12. A match gets
  // alpha 0 but keeps its colour, and 0xFE0000 is no match.
  EXPECT_EQ(Convert(kFormatXRGB32, {0x12FF0000, 0xFE0000}, kFormatARGB32, red), (Values{0xFF0000, 0xFFFE0000}));
  EXPECT_EQ(Convert(kFormatX1R5G5B5, {0x7C00, 0xFC00, 1}, kFormatA1R5G5B5, red), (Values{0x7C00, 0x7C00, 0x8001}));
  EXPECT_EQ(Convert(kFormatR5G6B5, {0xF800, 0x1F}, kFormatARGB32, red), (Values{0xFF0000, 0xFF0000FF}));
  EXPECT_EQ(Convert(PaletteOf({0, 0xF00000}), {0, 1}, kFormatARGB32, red), (Values{0xFF000000, 0xF00000}));
  // The source has an alpha of its own, which wins over the transparent colour. In the next check
  // the target has no alpha channel, so the match changes nothing.
  EXPECT_EQ(Convert(kFormatARGB32, {0x80FF0000}, kFormatABGR32, red), Values{0x800000FF});
  EXPECT_EQ(Convert(kFormatRGB24, {0xFF0000}, kFormatXRGB32, red), Values{0xFFFF0000});
}

TEST(PixelConvert, TakesAlphaFromAnImageOrFromRed) {
  const BaseImage alphas = ImageOf(kFormatA4R4G4B4, {2, 1}, {0x1FFF, 0xE000});
  const BaseImage grays = ImageOf(Gray8Format(), {2, 1}, {3, 200});
  // Alpha nibbles 1 and 14 scale to 0x11 and 0xEE.
  EXPECT_EQ(Convert(kFormatARGB32, {5, 6}, kFormatARGB32, {.alphaImage = alphas.AsSource()}),
            (Values{0x11000005, 0xEE000006}));
  // The gray image has no alpha, so its red values, 3 and 200, are used. Pixel 0 equals the
  // transparent colour, yet the alpha image decides.
  EXPECT_EQ(
      Convert(kFormatRGB24, {0, 6}, kFormatARGB32, {.alphaImage = grays.AsSource(), .transparentColor = ColorU8{}}),
      (Values{0x03000000, 0xC8000006}));

  // All four masks cover the same byte, so any colour written along with the alpha would mix into
  // it. Writing alpha alone keeps it pure.
  const ColorFormat mask = PackedFormat(8, 0xFF, 0xFF, 0xFF, 0xFF);
  const ConvertOptions coverage = {.alphaOnly = true, .redAsAlpha = true};
  EXPECT_EQ(Convert(kFormatARGB32, {0xFF42FFFF}, mask, coverage), Values{0x42});
  EXPECT_EQ(Convert(PaletteOf({0, 0x42FFFF}), {1}, mask, coverage), Values{0x42});
  EXPECT_EQ(Convert(kFormatARGB32, {0x80FFFFFF}, kFormatARGB32, {.alphaOnly = true}), Values{0x80000000});
}

TEST(PixelConvert, SkipsOnePixelValue) {
  const ConvertOptions skip = {.skippedPixel = 0x00FF00FF};
  // Between equal formats the whole 32-bit value has to match, so 0xFFFF00FF is copied.
  EXPECT_EQ(Convert(kFormatXRGB32, {0x00FF00FF, 0xFFFF00FF}, kFormatXRGB32, skip), (Values{7, 0xFFFF00FF}));
  // Between different formats the top byte is left out of the comparison, and the same pixel is
  // skipped.
  EXPECT_EQ(Convert(kFormatXRGB32, {0xFFFF00FF, 1}, kFormatRGB24, skip), (Values{7, 1}));
  // An 8-bit source is compared with the low byte of the value, 0xFF.
  EXPECT_EQ(Convert(Gray8Format(), {255, 1}, kFormatRGB24, skip), (Values{7, 0x010101}));
}

TEST(PixelConvert, CopiesMatchesOrPacksIndices) {
  const BaseImage source = ImageOf(PaletteOf({0, 0x646464, 0, 0x090909}), {3, 1}, {1, 3, 2});
  BaseImage target = ImageOf(Gray8Format(), {3, 1});
  // Indices are copied unchanged even though the palettes differ. The result 3 is the highest of
  // them.
  EXPECT_EQ(PixelFormatConvertBlt(target.AsTarget(), {}, source.AsSource(), source.Bounds()), 3);
  EXPECT_EQ(ValuesOf(target), (Values{1, 3, 2}));
  // With matching, each entry's colour is looked up in the target's palette: entry 1 is grey 0x64,
  // which is index 100 there.
  EXPECT_EQ(Convert(source.format, {1, 3, 2}, Gray8Format(), {.matchPalette = true}), (Values{100, 9, 0}));

  const ColorFormat nibbles = PackedFormat(4, 0, 0, 0);
  // Two 4-bit pixels share a byte, so a target starting at the odd column 1 is refused.
  EXPECT_FALSE(PixelFormatConvertBlt({target.Pixels(), 4, &nibbles}, {1, 0}, source.AsSource(), source.Bounds()));
  EXPECT_TRUE(PixelFormatConvertBlt({target.Pixels(), 4, &nibbles}, {2, 0}, source.AsSource(), source.Bounds()));
  // Column 2 begins at byte 1. The first pixel of a pair takes the low nibble, so 1 and 3 make
  // 0x31, and byte 0 keeps its 1.
  EXPECT_EQ(ValuesOf(target), (Values{1, 0x31, 0x02}));
}

TEST(Downsample, AveragesEachChannel) {
  const auto halve = [](const ColorFormat& format, Size size, const Values& values) {
    const BaseImage source = ImageOf(format, size, values);
    // Sides round up, so a side of one pixel stays one. A refusal comes back as an empty list.
    BaseImage target = ImageOf(format, {(size.width + 1) / 2, (size.height + 1) / 2});
    return DownsampleHalfBlt(target.AsTarget(), {}, source.AsSource(), source.Bounds()) ? ValuesOf(target) : Values{};
  };
  // The blues 0x00, 0x10, 0x20 and 0x31 add up to 97, and a quarter is 24, or 0x18. The greens add
  // up to 3 and are cut to 0, without running over into blue.
  EXPECT_EQ(halve(kFormatARGB32, {2, 2}, {0xFF000000, 0xFF000110, 0xFF000120, 0xFF000131}), Values{0xFF000018});
  // With a width of one only the two rows are averaged: (1 + 4) / 2 = 2 and (10 + 20) / 2 = 15.
  // The spare byte is cleared, unlike in the 1 x 1 case below, which is copied as it is.
  EXPECT_EQ(halve(kFormatXRGB32, {1, 4}, {0xFF000001, 4, 10, 20}), (Values{2, 15}));
  EXPECT_EQ(halve(kFormatR5G6B5, {2, 1}, {0xFFFF, 0}), Values{0x7BEF});
  EXPECT_EQ(halve(kFormatXRGB32, {1, 1}, {0xFF000001}), Values{0xFF000001});
  // An odd side longer than one pixel is refused, and so is a 24-bit format.
  EXPECT_EQ(halve(kFormatARGB32, {3, 2}, {}), Values{});
  EXPECT_EQ(halve(kFormatRGB24, {2, 2}, {}), Values{});
}

}  // namespace
}  // namespace varur
