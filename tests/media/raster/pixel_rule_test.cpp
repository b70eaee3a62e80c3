/*
 * Pins down the exact pixel values of the blend modes, rounding and carries between channels
 * included. Tables of cases go through Check, which draws a uniform source over a uniform target
 * with four different walkers and expects the same result from them all. Separate tests cover
 * shapes, whose bright colour is scaled differently, and compare the SSE2 row functions with the
 * plain ones on random data. Since the expected values are exact, a change in rounding or in the
 * order of the weights shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>

#include "images.h"
#include "media/raster/rows.h"

namespace varur::raster {
namespace {

using enum BlendMode;

// A `wipe` of 0 is not the same as none: 0 draws with a blend image whose level is 0, while an
// empty one passes no blend image at all.
struct Case {
  BlendMode mode;
  int param;
  std::uint32_t source, target, expected;
  std::uint32_t bright = kWhite;
  std::optional<int> wipe = {};
};

// Every walker must give the case's pixel, both within a vector and after the last one.
void Check(MemImgLayout layout, bool transparent, std::initializer_list<Case> cases, std::uint32_t key = 0) {
  // Four 32-bit pixels fill one SSE2 vector, which leaves the fifth for the code that finishes a
  // row.
  constexpr Size kSize{5, 1};
  using Walker = std::function<void(MemImg&, const MemImgDrawState&, const Source&)>;
  // The source has one colour, so only coverage matters, and each call must reach all five pixels.
  // The stretch is mirrored both ways and larger than the target, the turn puts the middle source
  // column on x = 2, and the triangle's top row runs past the right edge.
  const Walker walkers[] = {
      [](auto&... call) { Blit(call..., {0, 0}); },
      [](auto&... call) { BlitStretch(call..., {7, 2, 0, 0}); },
      [](auto&... call) { BlitRotate(call..., {.center = {2, 0}}); },
      [](auto&... call) { Triangle(call..., {{{0, 0, 0, 0}, {9, 0, 1, 0}, {0, 9, 0, 1}}}); },
  };
  for (const Case& c : cases) {
    MemImg source = Filled(kSize, layout, c.source);
    source.SetTransparentColor(key);
    const MemImg blendImage = Filled(kSize, k8, 77);
    MemImgDrawState state{source.Bounds(), c.mode, c.param, c.bright};
    // The blend image holds 77 throughout, so this is the one table entry that a draw looks up.
    state.blendImageTable[77] = static_cast<std::uint8_t>(c.wipe.value_or(0));
    for (const Walker& walk : walkers) {
      // The target takes only the source's format, without alpha or palette, so expected values
      // are plain colours even for alpha sources.
      MemImg target = Filled(kSize, {layout.format}, c.target);
      walk(target, state, {source, transparent, c.wipe ? &blendImage : nullptr});
      EXPECT_EQ(RowOf(target), Pixels(kSize.width, c.expected))
          << "case " << &c - cases.begin() << ", walker " << &walk - walkers;
    }
  }
}

// Weights are in 256ths and round down: blue 0xFF at 200 gives 255 x 200 / 256 = 199. A wipe of
// 255 is not neutral: it first turns 200 into 199, and the result into 198. Strength 255 in kAlpha
// is a plain copy, top byte included, while 254 blends and keeps the target's top byte. Adding
// works across channels: blue 0x80 + 0x80 fills blue and carries into green, giving 0x0001FF.
TEST(PixelRule, Opaque32) {
  Check(k32, false,
        {
            {kNone, 0, 0xAB123456, 0x11000000, 0xAB123456, 0xFFFFFFFF},
            {kNone, 255, 0xAB123407, 0x11000000, 0x11123406, 0xFFFFFE},
            {kNone, 255, 0xFFFFFF, 0, 0xFEFEFE, kWhite, 255},
            {kAlpha, 255, 0xAB123456, 0x11000000, 0xAB123456},
            {kAlpha, 254, 0x0000FF, 0x77FF0000, 0x770100FD},
            {kAlpha, 128, 0xFFFFFF, 0, 0x7F7F7F},
            {kAlpha, 1, 0x00FFFF, 0xFF0000, 0xFE0000},
            {kAlpha, 200, 0xFF, 0, 199},
            {kAlpha, 200, 0xFF, 0, 198, kWhite, 255},
            {kMultiply, 0, 0xFFFFFF, 0x33FF8001, 0x33FE7F00},
            {kMultiply, 255, 0xFFFFFF, 0xFFFFFF, 0xFEFEFD, 0xFFFFFE},
            {kMultiply, 255, 0xFFFFFF, 0x44808080, 0x44000000, kWhite, 0},
            {kMultiplyAlpha, 255, 0x00FF80, 0x3264C8, 0x006364},
            {kMultiplyAlpha, 128, 0x00FF80, 0x3264C8, 0x196396},
            {kMultiplyAlpha, 255, 0x000080, 0xFF8064, 0x010032, kWhite, 255},
            {kInvertSource, 255, 0, 0, 0xFEFEFD, 0xFFFFFE},
            {kInvertSource, 255, 0xFF0000, 0xFF0000, 0x01FDFD, kWhite, 255},
            {kInvertSource, 0, 0, 0x123456, 0x123456},
            {kAdd, 255, 0x010101, 0xAB010101, 0x010102},
            {kAdd, 255, 0x000080, 0x000080, 0x0001FF},
            {kAdd, 255, 0x007F00, 0x007F00, 0x00FD00},
            {kAdd, 255, 0x020202, 0xFEFEFE, 0x01FFFFFF},
            {kAdd, 128, 0xFFFFFF, 0, 0x808080},
            {kAdd, 255, 0xFF, 0, 253, kWhite, 255},
            {kSubtract, 255, 0, 0xAABBCCDD, 0xBBCDDD},
            {kSubtract, 255, 0x020202, 0xFEFEFE, 0xFDFDFC},
            {kSubtract, 255, 0x000001, 0x000100, 0x010000},
            {kSubtract, 255, 0x010101, 0x010101, 0x010100},
        });
}

// Blending in 565 truncates the change, not the result: at 4, black over white moves green by 63 x
// 4 / 255, which is 0, so white stays. A carry leaks as in 32 bits: blue 16 + 16 gives 0x003F,
// full blue plus the lowest green bit.
TEST(PixelRule, Opaque16) {
  Check(k16, false,
        {
            {kNone, 255, 0xF807, 0, 0x7806, 0x80FFFE},
            {kNone, 255, 0xFFFF, 0, 0xF7DE, kWhite, 255},
            {kAlpha, 254, 0x001F, 0xF800, 0x081E},
            {kAlpha, 128, 0, 0xFFFF, 0x8410},
            {kAlpha, 4, 0, 0xFFFF, 0xFFFF},
            {kAlpha, 254, 0xFFFF, 0, 0x7000, 0x800000},
            {kAlpha, 254, 0, 0xFFFF, 0, kWhite, 255},
            {kMultiply, 255, 0xFFFF, 0xFFFF, 0xF7DE},
            {kMultiply, 255, 0xFFFF, 0xFFFF, 0xEFBD, kWhite, 255},
            {kMultiplyAlpha, 254, 0xFFFF, 0xFFFF, 0xFFFF},
            {kMultiplyAlpha, 255, 0xFFFF, 0xFFFF, 0x73CE, 0x808080},
            {kMultiplyAlpha, 128, 0, 0xFFFF, 0x7BEF, kWhite, 255},
            {kInvertSource, 255, 0, 0x1234, 0xFFFF},
            {kAdd, 255, 0x0820, 0x0820, 0x0820},
            {kAdd, 255, 0x0010, 0x0010, 0x003F},
            {kAdd, 255, 0x0400, 0x0400, 0x0FC0},
            {kAdd, 255, 0x0800, 0xF800, 0xF800},
            {kAdd, 255, 0x8000, 0x8000, 0xF800},
            {kAdd, 255, 0xF800, 0, 0xF000, kWhite, 255},
            {kSubtract, 255, 0, 0, 0x0800},
            {kSubtract, 255, 0, 0xFFFF, 0xFFDF},
            {kSubtract, 255, 0x0040, 0x0020, 0},
            {kSubtract, 255, 0x0001, 0x0821, 0x0800},
        });
}

// Here alpha 255 still costs a step: white over black gives 255 x 255 / 256 = 254. Alpha 0 does
// not skip the pixel either; under kMultiply it turns the source black, and so the target.
TEST(PixelRule, WithoutTransparencyEveryAlphaIsAWeight) {
  Check(k32Alpha, false,
        {
            {kNone, 255, 0xFFFFFFFF, 0, 0xFEFEFE},
            {kNone, 255, 0xFFFFFFFF, 0, 0xFDFDFD, kWhite, 255},
            {kAlpha, 254, 0xFFFFFFFF, 0, 0xFCFCFC},
            {kAlpha, 254, 0xFFFFFFFF, 0, 0xFBFBFB, kWhite, 255},
            {kAlpha, 254, 0x80FFFFFF, 0, 0x7E7E7E, kWhite, 255},
            {kMultiply, 255, 0x00FFFFFF, 0x44808080, 0x44000000},
            {kMultiply, 255, 0xFFFFFFFF, 0xFFFFFF, 0xFCFCFC, kWhite, 255},
            {kMultiplyAlpha, 255, 0xFF000000, 0xFFFFFF, 0x020202, kWhite, 255},
            {kAdd, 255, 0x00FFFFFF, 0xFF123456, 0x123456},
            {kAdd, 255, 0xFF0000FF, 0, 253},
            {kAdd, 255, 0xFF0000FF, 0, 252, kWhite, 255},
            {kSubtract, 255, 0x00FFFFFF, 0, 0x010100},
        });
  // In the 0x801800 case, red 3 is halved to 1 and then dimmed to 0. Dimming first would give 2,
  // then 1.
  Check(k16Alpha, false,
        {
            {kNone, 255, 0xFFFFFF, 0, 0xF7DE},
            {kMultiply, 255, 0x00FFFF, 0xFFFF, 0},
            {kMultiplyAlpha, 255, 0xFF0821, 0xFFFF, 0x0020},  // the finer green
            {kMultiplyAlpha, 255, 0xFF0821, 0xFFFF, 0, 0xFFFFFE},
            {kAdd, 255, 0x801800, 0, 0, 0xC8FFFF},  // alpha before the bright colour
            {kAdd, 255, 0x811800, 0, 0x0800, 0xC8FFFF, 255},
            {kSubtract, 255, 0x00FFFF, 0, 0x0800},
        });
}

// The key equals the first source pixel, yet that pixel is drawn: images with alpha go by alpha,
// not by the key. In 16-bit pixels alpha is the third byte, so the 0x55 above it has no effect.
TEST(PixelRule, WithTransparencyFullAlphaIsOpaque) {
  Check(k32Alpha, true,
        {
            {kNone, 255, 0xFFFFFFFF, 0, 0xFFFFFFFF},
            {kNone, 255, 0x80FF0000, 0x110000FF, 0x117F007F},
            {kAlpha, 254, 0xFFFFFFFF, 0, 0xFDFDFD},
            {kMultiplyAlpha, 255, 0x04000000, 200, 196},
            {kAdd, 255, 0xFF0000FF, 0, 255},
        },
        0xFFFFFFFF);
  Check(k16Alpha, true,
        {
            {kNone, 255, 0x55FFFFFF, 0, 0xFFFF},
            {kMultiplyAlpha, 255, 0xFE0821, 0xFFFF, 0x0020},
            {kMultiplyAlpha, 255, 0xFF0821, 0xFFFF, 0},
        });
}

TEST(PixelRule, TransparentPixelsAreLeftOutInEveryMode) {
  // The target's top byte must survive as well, which tells a skipped pixel from one written back
  // with the same colour.
  for (const BlendMode mode : {kNone, kAlpha, kAdd, kSubtract, kMultiply, kInvertSource, kMultiplyAlpha}) {
    Check(k32Alpha, true, {{mode, 200, 0x00123456, 0x44808080, 0x44808080}});
    Check(k16Alpha, true, {{mode, 200, 0x001234, 0x8430, 0x8430}});
    Check(k32, true, {{mode, 200, 0x123456, 0x44808080, 0x44808080}}, 0x123456);
    Check(k16, true, {{mode, 200, 0x1234, 0x8430, 0x8430}}, 0x1234);
  }
  // All 32 bits of the transparent colour count.
  Check(k32, true, {{kNone, 255, 0x123456, 0, 0x123456}}, 0xFF123456);
  Check(k16, true, {{kNone, 255, 0x1234, 0, 0x1234}}, 0x11234);
}

TEST(PixelRule, OtherModesAndFadedOutDrawsChangeNothing) {
  for (const int mode : {-1, 5, 9, 12}) Check(k32, false, {{BlendMode{mode}, 255, 0xFFFFFF, 0xAA000000, 0xAA000000}});
  // Strength 0 must skip the draw altogether, because going through the sums would alter pixels:
  // an add clears the top byte, and subtracting nothing still adds 0x010100.
  for (const BlendMode mode : {kAlpha, kAdd, kSubtract}) Check(k32, false, {{mode, 0, 0xFF, 0xAA000000, 0xAA000000}});
}

// `expected` is for FillRect and `triangle` for Triangle. With a bright blue of 0xFE, blue 255
// becomes 255 x 254 / 256 = 253 in the fill but 255 x 254 / 255 = 254 in the triangle.
TEST(PixelRule, ShapesTakeTheBrightColorIn256thsAndTrianglesIn255ths) {
  const struct {
    MemImgLayout layout;
    Case fill;
    std::uint32_t triangle;
  } cases[] = {
      {k32, {kNone, 255, 0xFFFFFFFF, 0, 0xFFFEFEFD, 0xFFFFFE}, 0xFFFFFFFE},
      {k32, {kNone, 255, 0xFF102030, 0, 0xFF081018, 0x808080}, 0xFF081018},
      {k32, {kInvertSource, 255, 0xFFFFFF, 0, 0xFEFEFE, 0}, 0xFEFEFE},  // inverted after the bright colour
      {k32, {kSubtract, 255, 0x010101, 0xFF030303, 0x030302}, 0x030302},
      {k32, {kSubtract, 0, 0x010101, 0xFF000000, 0xFF000000}, 0xFF000000},
      {k16, {kNone, 255, 0xFFFF, 0, 0xF7DE, 0xFFFFFE}, 0xFFFE},
      {k16, {kAlpha, 128, 0xFFFF, 0, 0x7BEF}, 0x7BEF},
  };
  for (const auto& [layout, c, triangle] : cases) {
    MemImg image = Filled({5, 2}, layout, c.target);
    const MemImgDrawState state{image.Bounds(), c.mode, c.param, c.bright};
    FillRect(image, state, {0, 0, 5, 1}, c.source);
    // Starts at row 1 and reaches past the right edge, so it fills that row and leaves the fill's
    // row 0 alone.
    Triangle(image, state, {{{0, 1}, {9, 1}, {0, 9}}}, c.source);
    EXPECT_EQ(RowOf(image, 0), Pixels(5, c.expected));
    EXPECT_EQ(RowOf(image, 1), Pixels(5, triangle));
  }
}

TEST(Sse2Row, EqualsThePlainRow) {
  // A fixed seed makes a failure repeat with the same data.
  std::mt19937 random(1);
  // The ends of the range are where the special cases are.
  const auto byte = [&]() -> std::uint32_t { return random() % 2 ? random() % 256 : random() % 2 * 255; };
  // Half the words are fully random; the rest carry one byte at both the top and the bottom, so
  // extreme alphas of 0 and 255 come up often.
  const auto word = [&] {
    return random() % 2 ? static_cast<std::uint32_t>(random()) : byte() * 0x1000001 ^ byte() << 8;
  };
  using enum TexelKind;
  // Inside this body a bare kAlpha would mean the TexelKind one, so both are written out.
  for (const BlendMode mode : {kNone, BlendMode::kAlpha, kAdd, kSubtract, kMultiply, kInvertSource, kMultiplyAlpha}) {
    for (const TexelKind kind : {kSolid, kOpaque, kKeyed, TexelKind::kAlpha, kTestedAlpha}) {
      for (int round = 0; round < 500; ++round) {
        // Lengths from 1 to 70 include rows shorter than a vector and every possible remainder
        // after the last full one.
        Pixels texels(1 + random() % 70);
        // About half the texels repeat the one before, which mixes runs of equal pixels with
        // changes.
        for (std::uint32_t repeated = word(); auto& texel : texels) texel = repeated = random() % 2 ? repeated : word();
        Pixels plain(texels.size());
        std::ranges::generate(plain, word);
        // Copied before either function runs, so both blend onto the same target pixels.
        Pixels fast = plain;

        // Passing the last texel as the brush's colour ensures that a comparison with it matches
        // at least once in the row.
        const Brush brush{{static_cast<int>(byte()), round % 2 ? kWhite : word() & kWhite}, kind, texels.back()};
        const auto run = [&](Pixels& target) {
          // Needs the namespace because testing::Test has a member named Run, which a bare name
          // would find first.
          return raster::Run{reinterpret_cast<std::byte*>(target.data()), texels.data(), nullptr,
                             static_cast<int>(texels.size())};
        };
        PlainRow(MemImgFormat::kXrgb8888, mode)(brush, run(plain));
        Sse2Row(mode, kind)(brush, run(fast));
        ASSERT_EQ(fast, plain) << "mode " << static_cast<int>(mode) << ", kind " << static_cast<int>(kind);
      }
    }
  }
}

}  // namespace
}  // namespace varur::raster
