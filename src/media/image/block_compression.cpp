/*
 * Decodes the largest level of each face of a DXT image into 32-bit pixels, block by block.
 * DecodeLevel walks the blocks in stored order, and DecodeBlock turns each into 16 pixels: colours
 * first, then alpha, then the division by alpha for the premultiplied kinds. Target rows are
 * padded to whole blocks, so that a block can be copied at full width even at the right edge. The
 * in-place variant replaces the image only after decoding has succeeded.
 */
#include "media/image/block_compression.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "media/base/bytes.h"
#include "media/image/color_tables.h"

namespace varur {
namespace {

constexpr int kBlockSide = 4;
constexpr int kHalfBlockBytes = 8;  // The colours take this much, and so does the alpha before them, if any.

using Block = std::array<ColorU8, kBlockSide * kBlockSide>;

// The weighted mean, rounded down: 255 and 0 with weights 2 and 1 give 170.
constexpr std::uint8_t Mix(int a, int weightA, int b, int weightB) {
  return static_cast<std::uint8_t>((a * weightA + b * weightB) / (weightA + weightB));
}

ColorU8 Mix(Rgba a, int weightA, Rgba b, int weightB, int alpha = 255) {
  return MakeColorU8(Mix(a.red, weightA, b.red, weightB), Mix(a.green, weightA, b.green, weightB),
                     Mix(a.blue, weightA, b.blue, weightB), alpha);
}

Block DecodeColors(const std::byte* bytes, bool mayBeTransparent) {
  const auto packedA = LoadLittleEndian<std::uint16_t>(bytes);
  const auto packedB = LoadLittleEndian<std::uint16_t>(bytes + 2);
  const auto indices = LoadLittleEndian<std::uint32_t>(bytes + 4);
  const Rgba a = SplitFormatColorCode(kFormatR5G6B5, packedA);
  const Rgba b = SplitFormatColorCode(kFormatR5G6B5, packedB);

  std::array colors = {Mix(a, 1, b, 0), Mix(a, 0, b, 1), Mix(a, 2, b, 1), Mix(a, 1, b, 2)};
  // The order of the two stored colours selects the mode. When the first is not greater, entry 2
  // becomes the midpoint and entry 3 the same colour with alpha 0. Only DXT1 uses this; the other
  // kinds keep four opaque colours here.
  if (mayBeTransparent && packedA <= packedB) {
    colors[2] = Mix(a, 1, b, 1);
    colors[3] = Mix(a, 1, b, 1, 0);
  }
  Block block;
  // Two bits per pixel, lowest first: indices ending in the byte 0xE4 give the first four pixels
  // entries 0, 1, 2 and 3.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = colors[indices >> 2 * i & 3];
  return block;
}

void ApplyExplicitAlpha(Block& block, std::uint64_t bits) {
  // Multiplying by 17 spreads four bits over the full range: 0 stays 0, 8 becomes 136 and 15
  // becomes 255.
  for (std::size_t i = 0; i < block.size(); ++i) block[i].alpha = (bits >> 4 * i & 0xF) * 17;
}

void ApplyInterpolatedAlpha(Block& block, std::uint64_t bits) {
  const std::uint8_t a = bits & 0xFF;
  const std::uint8_t b = bits >> 8 & 0xFF;
  std::array<std::uint8_t, 8> alphas = {a, b, 0, 0, 0, 0, 0, 255};
  // If a is greater, six values between the ends fill entries 2 to 7. Otherwise four fill entries
  // 2 to 5, and 6 and 7 keep 0 and 255. With a = 255 and b = 0, entry 2 is 255 * 6 / 7 = 218.
  const int steps = a > b ? 7 : 5;
  for (int step = 1; step < steps; ++step) alphas[step + 1] = Mix(a, steps - step, b, step);
  // The two end values take the low 16 bits, and 16 indices of three bits fill the other 48.
  for (std::size_t i = 0; i < block.size(); ++i) block[i].alpha = alphas[bits >> (16 + 3 * i) & 7];
}

void UndoPremultiplication(Block& block) {
  for (ColorU8& pixel : block)
    for (std::uint8_t* channel : {&pixel.red, &pixel.green, &pixel.blue})
      *channel = kDivideTable[*channel][pixel.alpha];
}

Block DecodeBlock(BlockCode code, const std::byte* bytes) {
  if (code == BlockCode::kDxt1) return DecodeColors(bytes, true);
  Block block = DecodeColors(bytes + kHalfBlockBytes, false);
  const auto alphaBits = LoadLittleEndian<std::uint64_t>(bytes);
  if (code == BlockCode::kDxt2 || code == BlockCode::kDxt3) {
    ApplyExplicitAlpha(block, alphaBits);
  } else {
    ApplyInterpolatedAlpha(block, alphaBits);
  }
  // Must follow the alpha step, as the division looks up each pixel's final alpha.
  if (code == BlockCode::kDxt2 || code == BlockCode::kDxt4) UndoPremultiplication(block);
  return block;
}

// The target's rows have room for whole blocks.
void DecodeLevel(BlockCode code, const ImageLevel& level, const TargetPixels& target) {
  const std::byte* next = level.bytes.data();
  for (int top = 0; top < level.size.height; top += kBlockSide) {
    for (int left = 0; left < level.size.width; left += kBlockSide) {
      const Block block = DecodeBlock(code, next);
      next += code == BlockCode::kDxt1 ? kHalfBlockBytes : 2 * kHalfBlockBytes;
      // Rows below the image are cut off, but columns are not: they fall into the row's padding.
      for (int row = 0; row < std::min(kBlockSide, level.size.height - top); ++row)
        std::memcpy(target.At({left, top + row}), &block[row * kBlockSide], kBlockSide * sizeof(ColorU8));
    }
  }
}

}  // namespace

std::optional<BaseImage> DecodeBlockImage(const BaseImage& image) {
  const BlockCode code = image.format.blockCode;
  // DecodeBlock takes each code it does not name for an interpolated one, so other kinds must be
  // turned away here.
  if (code < BlockCode::kDxt1 || code > BlockCode::kDxt5) return std::nullopt;

  // A width of 10 becomes 12, which gives rows of 48 bytes.
  const int paddedWidth = (image.width + kBlockSide - 1) / kBlockSide * kBlockSide;
  BaseImage decoded{.format = kFormatARGB32,
                    .width = image.width,
                    .height = image.height,
                    .pitch = paddedWidth * kFormatARGB32.bytesPerPixel,
                    .cubeFaceCount = image.cubeFaceCount};
  if (!AllocPixels(decoded)) return std::nullopt;
  for (int face = 0; face < image.FaceCount(); ++face)
    DecodeLevel(code, GetBaseImageLevel(image, face, 0), decoded.AsTarget(face));
  return decoded;
}

bool DecompressBlockImage(BaseImage& image) {
  if (!image.format.IsBlockCompressed()) return true;
  auto decoded = DecodeBlockImage(image);
  if (decoded) image = std::move(*decoded);
  return decoded.has_value();
}

}  // namespace varur
