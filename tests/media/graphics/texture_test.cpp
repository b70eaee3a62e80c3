/*
 * Checks how an image is divided among textures and which texture format is picked for it. The
 * layout tests go from the sides of the textures to the pieces and then to the parts of a glyph
 * cell that crosses two of them; the format test runs a table of settings and image traits.
 */
#include <gtest/gtest.h>

#include "media/graphics/texture_format.h"
#include "media/graphics/texture_layout.h"

namespace varur {
namespace {

TEST(TextureLayout, SplitsASideWithinTheDevicesLimits) {
  constexpr TextureLimits kFree{.maxSize = 4096};
  constexpr TextureLimits kPowers{.maxSize = 4096, .powerOfTwo = true};
  const struct {
    int size;
    TextureLimits limits;
    // A rest of 904 after a full 4096 becomes one side of 1024, but a rest of 1124 is split into
    // 1024, 64, 32 and 4 instead of growing to 2048. Blocks round a side up to a multiple of four,
    // 30 to 32.
    std::vector<int> sides;
  } kCases[] = {{1000, kFree, {1000}},
                {5000, kFree, {4096, 1024}},
                {6000, kFree, {4096, 2048}},
                {8192, kFree, {4096, 4096}},
                {4096 + 1024 + 100, kFree, {4096, 1024, 64, 32, 4}},
                {600, kPowers, {1024}},
                {512, kPowers, {512}},
                {1, kPowers, {1}},
                {30, {.maxSize = 4096, .blocks = true}, {32}},
                {2, {.maxSize = 4096, .powerOfTwo = true, .blocks = true}, {4}}};
  for (const auto& [size, limits, sides] : kCases) EXPECT_EQ(ListTextureSplitSizes(size, limits), sides) << size;
}

TEST(TextureLayout, CoversEveryPixelOnceWithSquares) {
  const auto pieces = LayOutTexturePieces({700, 200}, {.maxSize = 4096, .powerOfTwo = true, .square = true});
  std::vector<Rect> areas;
  for (const TexturePiece& piece : pieces) {
    // The last texture is as large as the others though its area is only 188 wide.
    EXPECT_EQ(piece.textureSize, (Size{256, 256}));
    areas.push_back(piece.area);
  }
  EXPECT_EQ(areas, (std::vector<Rect>{{0, 0, 256, 200}, {256, 0, 512, 200}, {512, 0, 700, 200}}));
  EXPECT_TRUE(LayOutTexturePieces({4096, 1}, {.maxSize = 4096, .square = true}).empty());
  // A layout with too many pieces comes back empty; this one would take 2^24 textures.
  EXPECT_TRUE(LayOutTexturePieces({1 << 30, 1}, {.maxSize = 64}).empty());
}

TEST(TextureLayout, CoversAGlyphCellThatLiesBetweenPixels) {
  auto pieces = LayOutTexturePieces({128, 64}, {.maxSize = 64});
  const auto parts = ListGraphParts(pieces, {60.5f, 8}, {10, 16.005f});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(Rect::At(parts[0].source, parts[0].size), (Rect{60, 8, 64, 24}));
  EXPECT_EQ(Rect::At(parts[1].source, parts[1].size), (Rect{0, 8, 7, 24}));
  const QuadVertex topRight = parts[1].vertices[1];
  // Vertices count from the cell's own left edge: the seam at 64 is 3.5 into it. The right end is
  // then 6.5 into the second texture.
  EXPECT_FLOAT_EQ(parts[1].vertices[0].x, 3.5f);
  EXPECT_FLOAT_EQ(topRight.x, 10);
  EXPECT_FLOAT_EQ(topRight.u, 6.5f / 64);
  EXPECT_FLOAT_EQ(topRight.v, 8.0f / 64);
  EXPECT_EQ(parts[0].aboveDiagonal, (std::array{true, true, true, false}));
}

TEST(TextureFormat, FollowsFromTheSettingsAndTheImage) {
  const struct {
    GraphCreateSettings settings;
    ImageTraits image;
    int screenBits;
    // The enumerator's number, so reordering TextureFormat breaks this table.
    int index;
  } kCases[] = {
      {{}, {}, 16, 6},
      {{.alphaTest = true}, {.alpha = true}, 16, 9},
      {{.alphaTest = true}, {}, 32, 11},
      {{.alphaTest = true}, {}, 16, 10},
      {{.alphaTest = true}, {.paletteBits = 8}, 32, 5},
      {{.blendImage = true}, {.paletteBits = 8}, 16, 9},
      {{}, {.blockCode = BlockCode::kDxt1}, 32, 12},
      {{.alphaTest = true, .drawable = true}, {}, 16, 35},
      {{.drawable = true, .drawableSettings = {.alpha = true}}, {}, 16, 37},
      {{.floatChannels = true, .channelCount = 4, .channelBits = 32}, {}, 32, 26},
      {{.channelCount = 1, .channelBits = 8}, {}, 32, 27},
      {{.channelCount = 2}, {}, 32, 32},
      {{.colorBits = 64, .drawable = true, .drawableSettings = {.floatChannels = true, .channelCount = 2}}, {}, 32, 48},
  };
  for (const auto& [settings, image, screenBits, index] : kCases) {
    EXPECT_EQ(
        static_cast<int>(ComputeTextureFormatIndex(DescribeGraphTextureFormat(settings, image, true, screenBits))),
        index);
  }
  // The longer side decides: 256 halves down to 1 in nine levels.
  EXPECT_EQ(DescribeGraphTextureFormat({.mipLevelCount = kFullMipChain}, {{256, 64}}, true, 32).mipLevelCount, 9);
  EXPECT_EQ(GetTextureColorFormat(TextureFormat::kDxt1)->bitsPerPixel, 4);
  EXPECT_EQ(GetTextureColorFormat(TextureFormat::kDrawableTwoFloat16)->bytesPerPixel, 4);
  // Has no colour format, so callers must be ready for null.
  EXPECT_EQ(GetTextureColorFormat(TextureFormat::kSoftware16), nullptr);
  EXPECT_TRUE(GetTextureColorFormatFor(false, true, false, false).HasLayoutOf(kFormatA1R5G5B5));
}

}  // namespace
}  // namespace varur
