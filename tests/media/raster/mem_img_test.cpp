/*
 * Checks how a MemImg is set up, viewed, copied into and loaded from a BaseImage, and how a draw
 * state builds its blend table. The loading tests build a one-row BaseImage by hand, pass it
 * through FromBaseImage into a chosen layout, and read raw pixel values back. The palette test
 * goes one step further and blits the loaded image, since its colours only appear when it is
 * drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "images.h"

namespace varur::raster {
namespace {

// Copies only the low bytesPerPixel bytes of each value, so on a little-endian machine 0x123456
// fills a 24-bit pixel and 7 a one-byte grey or index. With a single row, no pitch is needed.
BaseImage RowImage(const Pixels& pixels, const ColorFormat& format) {
  BaseImage image = AllocBaseImage({static_cast<int>(pixels.size()), 1}, format).value();
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::memcpy(image.Pixels() + i * format.bytesPerPixel, &pixels[i], format.bytesPerPixel);
  }
  return image;
}

// Rows are padded to a multiple of 16 bytes: 5 pixels of 4 bytes take 20 and get 32. Asked for
// both palette and alpha, a 32-bit layout keeps the palette and drops alpha; a single channel
// keeps neither.
TEST(MemImg, PadsRowsAndDropsFlagsThatTheFormatCannotHave) {
  const struct {
    MemImgLayout asked, made;
    int width, bytesPerPixel, pitch;
  } cases[] = {
      {k16, k16, 1, 2, 16},
      {k32, k32, 5, 4, 32},
      {k16Alpha, k16Alpha, 4, 4, 16},
      {{MemImgFormat::kXrgb8888, true, true}, k32Palette, 17, 1, 32},
      {{MemImgFormat::kSingleChannel, true, true}, k8, 16, 1, 16},
  };
  for (const auto& c : cases) {
    const MemImg image = MemImg::Setup({c.width, 2}, c.asked).value();
    EXPECT_EQ(image.Layout(), c.made);
    EXPECT_EQ(image.BytesPerPixel(), c.bytesPerPixel);
    EXPECT_EQ(image.Pitch(), c.pitch);
  }
}

TEST(MemImg, RefusesImpossibleSizesAndFormats) {
  // The product of -4 and -4 is positive, so the sides must be tested one by one; 32768 x 32768
  // pixels of 4 bytes make 2^32 bytes.
  for (const Size size : {Size{-1, 4}, {4, -1}, {-4, -4}, {INT_MAX, 1}, {32768, 32768}}) {
    EXPECT_FALSE(MemImg::Setup(size, k32)) << size.width << " x " << size.height;
  }
  EXPECT_FALSE(MemImg::Setup({4, 4}, {static_cast<MemImgFormat>(3)}));
}

TEST(MemImg, ViewsShareThePixelsAndOutliveTheImage) {
  MemImg image = Numbered({4, 3});
  for (const Rect& rect : {Rect{1, 0, 5, 3}, {-1, 0, 2, 2}, {0, 2, 2, 4}, {3, 0, 1, 1}}) {
    EXPECT_FALSE(image.MakeView(rect));
  }
  MemImg view = image.MakeView({1, 1, 4, 3}).value();
  // The inner view starts at the outer one's column 1, so its clipped fill hits only the pixel
  // "b". The next fill starts at column 3 of a view 3 wide and must change nothing.
  view.MakeView({1, 0, 3, 2})->FillRaw({-5, 1, 1, 9}, 0);
  view.FillRaw({3, 0, 9, 9}, 0);
  EXPECT_EQ(PictureOf(image), (Picture{"1234", "5678", "9a.c"}));

  image.Release();
  EXPECT_FALSE(image.IsReady());
  EXPECT_EQ(PictureOf(view), (Picture{"678", "a.c"}));
}

TEST(MemImg, CopiesOnlyWhatLiesInsideBothImages) {
  MemImg target = Filled({3, 2}, k32);
  const MemImg source = Numbered({3, 3});
  EXPECT_TRUE(target.CopyConvert(source, {-1, 0, 9, 9}, {0, -1}));
  EXPECT_FALSE(target.CopyConvert(source, source.Bounds(), {3, 0}));
  // Source column 1 would land 2^32 to the right, which wraps to target column 0 in 32-bit
  // arithmetic, so the clipping must not wrap.
  EXPECT_FALSE(target.CopyConvert(source, {INT_MIN, 0, 3, 3}, {INT_MAX, 0}));
  EXPECT_EQ(PictureOf(target), (Picture{".45", ".78"}));
}

TEST(MemImg, TurnsTheTransparentColorIntoAlpha) {
  const BaseImage source = RowImage({0xFF00FF, 0x00FF00}, kFormatRGB24);
  // The key is given in the image's own format: 0xFF00FF for 32 bits, 0xF81F for 565.
  MemImg wide = MemImg::Setup({2, 1}, k32Alpha, 0xFF00FF).value();
  MemImg narrow = MemImg::Setup({2, 1}, k16Alpha, 0xF81F).value();
  ASSERT_TRUE(wide.FromBaseImage(source, nullptr, source.Bounds(), {}, true));
  ASSERT_TRUE(narrow.FromBaseImage(source, nullptr, source.Bounds(), {}, true));
  EXPECT_EQ(RowOf(wide), (Pixels{0x00FF00FF, 0xFF00FF00}));
  EXPECT_EQ(PixelAt(narrow, 0, 0) & 0xFFFFFF, 0x00F81Fu);
  EXPECT_EQ(PixelAt(narrow, 1, 0) & 0xFFFFFF, 0xFF07E0u);
}

TEST(MemImg, TakesTheRedChannelAsABlendImage) {
  const BaseImage colors = RowImage({0x123456, 0xFE0000}, kFormatRGB24);
  const BaseImage greys = RowImage({7, 200}, Gray8Format());
  MemImg image = Filled({4, 1}, k8);
  ASSERT_TRUE(image.FromBaseImage(colors, nullptr, colors.Bounds(), {}, true));
  ASSERT_TRUE(image.FromBaseImage(greys, nullptr, greys.Bounds(), {2, 0}, true));
  EXPECT_EQ(RowOf(image), (Pixels{0x12, 0xFE, 7, 200}));
}

TEST(MemImg, PaletteImagesAreDrawnThroughTheirPaletteAndKeyedByIndex) {
  Palette palette{};
  palette[1] = palette[2] = ColorU8::FromArgb(0x80FF8008);
  const BaseImage indices = RowImage({1, 2, 0, 2, 1}, PaletteFormat(palette, false));
  for (const auto& [layout, color] : {std::pair{k32Palette, 0xFF8008u}, {k16Palette, 0xFC01u}}) {
    MemImg source = MemImg::Setup({5, 1}, layout, 2).value();
    // The target starts at 2, so a pixel that still reads 2 was skipped. Index 2 is skipped only
    // if the image was loaded with transparency, although the blit asks for it both times.
    const auto draw = [&](bool loadTransparent, MemImgDrawState state) {
      EXPECT_TRUE(source.FromBaseImage(indices, nullptr, indices.Bounds(), {}, loadTransparent));
      MemImg target = Filled({5, 1}, {source.Layout().format}, 2);
      state.area = target.Bounds();
      Blit(target, state, {source, true}, {});
      return RowOf(target);
    };
    EXPECT_EQ(draw(true, {}), (Pixels{color, 2, 0, 2, color}));
    EXPECT_EQ(draw(false, {}), (Pixels{color, color, 0, color, color}));
    // Subtracting at strength 0 still writes the drawn pixels: 2 becomes 2 + 0x10100, or 2 + 0x800
    // in 16 bits.
    const std::uint32_t guarded = layout == k32Palette ? 0x10102 : 0x802;
    EXPECT_EQ(draw(true, {.blendMode = BlendMode::kSubtract, .blendParam = 0}),
              (Pixels{guarded, 2, guarded, 2, guarded}));
  }
}

TEST(MemImgDrawState, BlendImageTableRampsAcrossTheBorder) {
  MemImgDrawState state;
  state.SetBlendImageParam(0, 64);
  EXPECT_EQ(std::ranges::count(state.blendImageTable, 255), 256);
  // These parameters give the identity table. Reusing one state also shows that a call replaces
  // what the last one set.
  state.SetBlendImageParam(128, 255);
  for (int level = 0; level < 256; ++level) EXPECT_EQ(state.blendImageTable[level], level);
  state.SetBlendImageParam(255, 0);
  EXPECT_EQ(std::ranges::count(state.blendImageTable, 0), 255);
  EXPECT_EQ(state.blendImageTable[255], 1);
}

}  // namespace
}  // namespace varur::raster
