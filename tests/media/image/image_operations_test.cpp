/*
 * Exercises the operations on images in memory: allocation, views, copying, painting, mirroring,
 * circles and block decoding. ImageOf fills an image from one integer for each pixel, the
 * operation under test changes it, and ValuesOf reads it back row by row. Rectangles reaching past
 * the edges and extreme coordinates recur throughout, because clipping is shared by copying,
 * painting and clearing.
 */
#include <array>
#include <climits>
#include <cstring>

#include "test_images.h"

namespace varur {
namespace {

TEST(BaseImage, PadsRowsAndRefusesImpossibleSizes) {
  // Rows are padded to a multiple of four bytes: five pixels take 15 bytes and get 16, while four
  // take exactly 12.
  EXPECT_EQ(AllocBaseImage({5, 1}, kFormatRGB24)->pitch, 16);
  EXPECT_EQ(AllocBaseImage({4, 1}, kFormatRGB24)->pitch, 12);
  for (const Size size : {Size{-1, 1}, {1, -1}, {65536, 65536}, {INT_MAX, 1}, {0x40000001, 1}})
    EXPECT_FALSE(AllocBaseImage(size, kFormatARGB32));
}

TEST(BaseImage, MipLevelsHalveEachSideDownToOne) {
  const auto sizeOf = [](const ColorFormat& format, Size size, int levels) {
    return GetBaseImageDataSize({format, size.width, size.height, size.width * format.bytesPerPixel, levels});
  };
  // The height stays at 1 while the width halves: 8 + 4 + 2 + 1 = 15 pixels of four bytes.
  EXPECT_EQ(sizeOf(kFormatARGB32, {8, 1}, 4), 60);
  EXPECT_EQ(sizeOf(BlockFormat(BlockCode::kDxt1), {256, 256}, 9), 43704);
  // Sides round up to whole blocks at every level: 10 x 6 takes 3 x 2 blocks, 5 x 3 takes 2 x 1,
  // and the last two levels one each.
  EXPECT_EQ(sizeOf(BlockFormat(BlockCode::kDxt5), {10, 6}, 4), (6 + 2 + 1 + 1) * 16);
}

TEST(BaseImage, AViewSharesPixelsAndACloneDoesNot) {
  BaseImage image = ImageOf(kFormatARGB32, {3, 2}, {1, 2, 3, 4, 5, 6});
  // A view is not clipped: a right edge of 4 on an image 3 wide is refused.
  EXPECT_FALSE(SubBaseImageView(image, {1, 0, 4, 2}));
  BaseImage view = SubBaseImageView(image, {1, 0, 3, 2}).value();
  const BaseImage clone = CloneBaseImage(view).value();
  // Clearing does clip. Through the view it empties columns 1 and 2 of the image's second row, so
  // the 4 in column 0 survives. The clone was made earlier and keeps its values.
  ZeroBaseImageRect(view, {0, 1, 9, 9});
  EXPECT_EQ(ValuesOf(image), (Values{1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(ValuesOf(clone), (Values{2, 3, 5, 6}));
}

TEST(CopyRect, ClipsToBothImages) {
  const auto copy = [](const Rect& rect, Point at) {
    BaseImage target = ImageOf(kFormatRGB24, {4, 2});
    EXPECT_TRUE(CopyBaseImageRect(ImageOf(kFormatXRGB32, {3, 2}, {1, 2, 3, 4, 5, 6}), rect, target, at));
    return ValuesOf(target);
  };
  // Clipping the source shifts the target along. Three columns are cut off on the left, so source
  // column 0 lands in target column 3.
  EXPECT_EQ(copy({-3, 0, 9, 1}, {0, 1}), (Values{0, 0, 0, 0, 0, 0, 0, 1}));
  // Cut off at the target's edge instead, the copy starts with source pixel (1, 1), which is 5.
  EXPECT_EQ(copy({0, 0, 9, 9}, {-1, -1}), (Values{5, 6, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(copy({3, 0, 9, 9}, {}), Values(8));
  // Differences between such coordinates do not fit into an int, so clipping must not overflow on
  // the way to an empty result.
  EXPECT_EQ(copy({INT_MIN, 0, INT_MAX, 9}, {INT_MAX, INT_MIN}), Values(8));
}

// Cut to 8 bits on the way, (0.3, 0.5, 1.5, 1.0) would come back as (76, 127, 255, 255) / 255.
TEST(CopyRect, KeepsTheValuesOfAFloatImageInItsOwnFormat) {
  const std::array<float, 4> pixel{0.3f, 0.5f, 1.5f, 1.0f};
  BaseImage source = ImageOf(FloatChannelFormat(4, 32), {1, 1});
  std::memcpy(source.AsTarget().At({}), pixel.data(), sizeof pixel);
  BaseImage target = ImageOf(FloatChannelFormat(4, 32), {1, 1});
  ASSERT_TRUE(CopyBaseImageRect(source, source.Bounds(), target, {}));
  std::array<float, 4> copied{};
  std::memcpy(copied.data(), target.AsSource().At({}), sizeof copied);
  EXPECT_EQ(copied, pixel);
}

TEST(Paint, ClipsAndTakesRedAsAnIndex) {
  BaseImage image = ImageOf(kFormatRGB24, {3, 2});
  EXPECT_TRUE(PaintBaseImageRect(image, {-5, 1, 995, 9}, {1, 2, 3}));
  // Nothing of the rectangle is left after clipping, which painting reports as false, while an
  // empty copy still counts as done.
  EXPECT_FALSE(PaintBaseImageRect(image, {3, 0, 9, 9}, {9, 9, 9}));
  EXPECT_TRUE(ZeroBaseImageRect(image, {1, -9, 2, 9}));
  EXPECT_EQ(ValuesOf(image), (Values{0, 0, 0, 0x010203, 0, 0x010203}));

  BaseImage indexed = ImageOf(Gray8Format(), {1, 2});
  // In an indexed image red is written as the index itself, and green and blue are ignored.
  PaintBaseImage(indexed, {5, 200, 200});
  EXPECT_EQ(ValuesOf(indexed), (Values{5, 5}));
  EXPECT_EQ(GetBaseImageMaxPaletteIndex(indexed), 5);
  EXPECT_FALSE(GetBaseImageMaxPaletteIndex(image));
}

TEST(Pixels, FloatPixelsLieTheirOwnSizeApart) {
  BaseImage image = ImageOf(FloatChannelFormat(1, 32), {2, 1}, {std::bit_cast<std::uint32_t>(1.5f)});
  EXPECT_TRUE(WriteBaseImagePixel(image, {1, 0}, {255, 9, 9, 9}));
  EXPECT_EQ(ValuesOf(image)[1], std::bit_cast<std::uint32_t>(1.0f));
  // Reading does not clamp: 1.5 * 255 = 382.5 is cut to 382.
  EXPECT_EQ(GetBaseImagePixelRGBA(image, {0, 0}), (Rgba{382, 0, 0, 0}));
  EXPECT_FALSE(GetBaseImagePixelRGBA(image, {-1, 0}));
  EXPECT_FALSE(WriteBaseImagePixel(image, {0, 1}, {}));
}

TEST(Pixels, ReadScaledOrRaw) {
  BaseImage image = ImageOf(kFormatR5G6B5, {1, 1}, {0xFFFF});
  // This reading only shifts the bits up, 31 << 3 = 0xF8 and 63 << 2 = 0xFC, while the RGBA
  // reading scales to the full 255.
  EXPECT_EQ(ReadPixelAsARGB32(image, {}), 0x00F8FCF8);
  EXPECT_EQ(GetBaseImagePixelRGBA(image, {}), (Rgba{255, 255, 255, 0}));
}

TEST(Geometry, MirrorsAndFlips) {
  BaseImage image = ImageOf(kFormatRGB24, {3, 2}, {0x010203, 2, 3, 4, 5, 6});
  EXPECT_TRUE(MirrorBaseImageX(image));
  EXPECT_TRUE(FlipBaseImageY(image));
  EXPECT_EQ(ValuesOf(image), (Values{6, 5, 4, 3, 2, 0x010203}));
}

TEST(Circle, FillsEachRowWithItsFirstSpan) {
  const auto draw = [](Point center, int radius, CircleStyle style) {
    BaseImage image = ImageOf(Gray8Format(), {7, 4});
    DrawCircleToBaseImage(image, center, radius, {1, 1, 1}, style);
    std::string picture;
    // Seven pixels and a slash make eight characters, so a slash is due whenever the length is 7,
    // 15 or 23.
    for (const std::uint32_t value : ValuesOf(image))
      picture += std::string(picture.size() % 8 == 7, '/') + ".#"[value];
    return picture;
  };
  EXPECT_EQ(draw({3, 3}, 3, CircleStyle::kOutline), "..###../.#...#./#.....#/#.....#");
  // The top row is one pixel wide where the outline has three, because a row is filled once, with
  // the first span found for it.
  EXPECT_EQ(draw({3, 3}, 3, CircleStyle::kFilled), "...#.../.#####./#######/#######");
  EXPECT_EQ(draw({-1, 0}, 3, CircleStyle::kFilled), "###..../###..../##...../.......");
  EXPECT_EQ(draw({1, 0}, 0, CircleStyle::kFilled), ".#...../......./......./.......");
}

// Repeats `bytes` through the whole storage, so every block of the image is alike when their
// number is the block size.
BaseImage BlockImage(BlockCode code, Size size, const std::vector<int>& bytes) {
  BaseImage image = AllocBaseImage(size, BlockFormat(code)).value();
  for (std::size_t i = 0; i < image.storage.size(); ++i)
    image.storage[i] = static_cast<std::byte>(bytes[i % bytes.size()]);
  return image;
}

TEST(BlockCompression, DecodesTheFirstRowOfEachKindOfBlock) {
  const auto decode = [](BlockCode code, const std::vector<int>& bytes) {
    return ValuesOf(DecodeBlockImage(BlockImage(code, {4, 1}, bytes)).value());
  };
  // 0xE4 picks colours 0, 1, 2 and 3 from left to right. With the first colour greater than the
  // second, the other two are blends at two thirds and one third.
  EXPECT_EQ(decode(BlockCode::kDxt1, {0xFF, 0xFF, 0, 0, 0xE4, 0, 0, 0}),
            (Values{0xFFFFFFFF, 0xFF000000, 0xFFAAAAAA, 0xFF555555}));
  // With the order reversed, index 2 is the half-way blend and index 3 is transparent, but keeps
  // that blend's colour.
  EXPECT_EQ(decode(BlockCode::kDxt1, {0, 0, 0xFF, 0xFF, 0xE4, 0, 0, 0}),
            (Values{0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F, 0x007F7F7F}));

  // Every pixel is a third of full blue, and the alphas are 0, 136, 255 and 17.
  const std::vector<int> explicitAlpha = {0x80, 0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0, 0xAA, 0, 0, 0};
  EXPECT_EQ(decode(BlockCode::kDxt3, explicitAlpha), (Values{0x55, 0x88000055, 0xFF000055, 0x11000055}));
  // DXT2 colours are premultiplied and get divided by alpha: 85 * 255 / 136 = 159, or 0x9F. With
  // alpha 17 the quotient saturates at 255, and with alpha 0 the pixel becomes 0.
  EXPECT_EQ(decode(BlockCode::kDxt2, explicitAlpha), (Values{0, 0x8800009F, 0xFF000055, 0x110000FF}));

  // The alpha indices are 1, 2, 6 and 7.
  EXPECT_EQ(decode(BlockCode::kDxt5, {70, 0, 0x91, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
            (Values{0, 60u << 24, 20u << 24, 10u << 24}));
  // The first alpha is the smaller one, so there are four steps between 0 and 250, which makes
  // index 2 equal 50, and indices 6 and 7 mean 0 and 255. Blue 8 divided by 50 / 255 gives 40, or
  // 0x28.
  EXPECT_EQ(decode(BlockCode::kDxt4, {0, 250, 0x91, 0x0F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),
            (Values{0xFA000008, 0x32000028, 0, 0xFF000008}));
}

TEST(BlockCompression, KeepsTheSizeAndLeavesBc7Alone) {
  BaseImage image = BlockImage(BlockCode::kDxt1, {6, 6}, {0x1F, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(DecompressBlockImage(image));
  // Six pixels take two blocks a side. The decoded rows keep the room of eight pixels, 32 bytes,
  // though the image stays 6 wide.
  EXPECT_EQ(image.pitch, 32);
  EXPECT_EQ(ValuesOf(image), Values(36, 0xFF0000FF));

  BaseImage bc7 = BlockImage(BlockCode::kBc7, {4, 4}, {0});
  EXPECT_FALSE(CopyWholeBaseImage(bc7, image));
  EXPECT_FALSE(DecompressBlockImage(bc7));
  EXPECT_EQ(bc7.format.blockCode, BlockCode::kBc7);
}

}  // namespace
}  // namespace varur
