// How a pixel is laid out, the common layouts, and the packing of colours into pixel values.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "media/image/color.h"

namespace varur {

// The values are stored in base-image dumps.
enum class BlockCode : std::uint8_t { kNone, kDxt1, kDxt2, kDxt3, kDxt4, kDxt5, kBc7, kBc7Srgb };

// Where one channel lies in a pixel value. An absent channel is all zero.
struct ChannelField {
  std::uint32_t mask = 0;
  int shift = 0;
  int width = 0;

  static constexpr ChannelField FromMask(std::uint32_t mask) {
    if (mask == 0) return {};
    const int shift = std::countr_zero(mask);
    return {mask, shift, std::countr_one(mask >> shift)};
  }

  constexpr std::uint32_t Extract(std::uint32_t pixel) const { return (pixel & mask) >> shift; }
  constexpr std::uint32_t Max() const { return mask >> shift; }

  friend constexpr bool operator==(const ChannelField&, const ChannelField&) = default;
};

using Palette = std::array<ColorU8, 256>;

// One of three kinds:
//  - packed: the channel fields describe a little-endian value of up to four bytes;
//  - palette: a pixel is an index byte, and the channel fields describe a palette entry;
//  - channel: `channelCount` separate integers or floats in the order red, green, blue, alpha. No field after
//    `bytesPerPixel` is used.
// A block-compressed image is described as the 32-bit ARGB that it expands to, with the bits per pixel of its blocks.
struct ColorFormat {
  BlockCode blockCode = BlockCode::kNone;
  int channelCount = 0;
  int channelBits = 0;
  bool isFloat = false;
  int bytesPerPixel = 0;
  int bitsPerPixel = 0;
  ChannelField red;
  ChannelField green;
  ChannelField blue;
  ChannelField alpha;
  std::uint32_t unusedMask = 0;  // Set to ones in the pixels that we make.
  int maxPaletteIndex = 0;
  Palette palette{};

  constexpr bool IsBlockCompressed() const { return blockCode != BlockCode::kNone; }
  constexpr bool IsChannelFormat() const { return channelCount != 0; }
  constexpr bool IsPalette() const { return bytesPerPixel == 1 && !IsChannelFormat(); }
  constexpr bool HasAlpha() const { return alpha.width != 0; }
  constexpr std::uint32_t ColorMask() const { return red.mask | green.mask | blue.mask; }
  constexpr bool HasColorMasksOf(const ColorFormat& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }

  // Whether pixel values mean the same in both, palettes aside.
  constexpr bool HasLayoutOf(const ColorFormat& other) const {
    return blockCode == other.blockCode && channelCount == other.channelCount && channelBits == other.channelBits &&
           isFloat == other.isFloat && bitsPerPixel == other.bitsPerPixel && HasColorMasksOf(other) &&
           alpha == other.alpha;
  }
};

// The formats made here and by the loaders already have the right mask; this is for those filled in by hand.
constexpr void RecalcUnusedBitsMask(ColorFormat& format) {
  const auto all = static_cast<std::uint32_t>((std::uint64_t{1} << format.bitsPerPixel) - 1);
  format.unusedMask = all & ~(format.ColorMask() | format.alpha.mask);
}

constexpr ColorFormat PackedFormat(int bitsPerPixel, std::uint32_t redMask, std::uint32_t greenMask,
                                   std::uint32_t blueMask, std::uint32_t alphaMask = 0) {
  ColorFormat format{.bytesPerPixel = bitsPerPixel / 8,
                     .bitsPerPixel = bitsPerPixel,
                     .red = ChannelField::FromMask(redMask),
                     .green = ChannelField::FromMask(greenMask),
                     .blue = ChannelField::FromMask(blueMask),
                     .alpha = ChannelField::FromMask(alphaMask)};
  RecalcUnusedBitsMask(format);
  return format;
}

constexpr ColorFormat IntegerChannelFormat(int count, int bits) {
  return {.channelCount = count, .channelBits = bits, .bytesPerPixel = count * bits / 8};
}

constexpr ColorFormat FloatChannelFormat(int count, int bits) {
  return {.channelCount = count, .channelBits = bits, .isFloat = true, .bytesPerPixel = count * bits / 8};
}

inline constexpr ColorFormat kFormatARGB32 = PackedFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
inline constexpr ColorFormat kFormatABGR32 = PackedFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
inline constexpr ColorFormat kFormatXRGB32 = PackedFormat(32, 0xFF0000, 0xFF00, 0xFF);
inline constexpr ColorFormat kFormatXBGR32 = PackedFormat(32, 0xFF, 0xFF00, 0xFF0000);
inline constexpr ColorFormat kFormatRGB24 = PackedFormat(24, 0xFF0000, 0xFF00, 0xFF);
inline constexpr ColorFormat kFormatBGR24 = PackedFormat(24, 0xFF, 0xFF00, 0xFF0000);
inline constexpr ColorFormat kFormatR5G6B5 = PackedFormat(16, 0xF800, 0x07E0, 0x001F);
inline constexpr ColorFormat kFormatX1R5G5B5 = PackedFormat(16, 0x7C00, 0x03E0, 0x001F);
inline constexpr ColorFormat kFormatA1R5G5B5 = PackedFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
inline constexpr ColorFormat kFormatA4R4G4B4 = PackedFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
inline constexpr ColorFormat kFormatX4R4G4B4 = PackedFormat(16, 0x0F00, 0x00F0, 0x000F);
inline constexpr ColorFormat kFormatARGBF32 = FloatChannelFormat(4, 32);

ColorFormat PaletteFormat(const Palette& palette, bool hasAlpha);

// With a ramp of greys.
ColorFormat Gray8Format();

// With the default palette: 8 reds, 8 greens and 4 blues.
ColorFormat Pal8Format(bool hasAlpha);

ColorFormat BlockFormat(BlockCode code);

// For a palette format, the first of the nearest entries. Formats of 16- and 32-bit channels give 0.
std::uint32_t MakeFormatColorCode(const ColorFormat& format, Rgba color);

// Scales each channel of a packed value to 0..255. A channel that the format lacks is 0.
Rgba SplitFormatColorCode(const ColorFormat& format, std::uint32_t value);

// Both truncate, and know no denormals, infinities or NaNs.
float HalfToFloat(std::uint16_t half);
std::uint16_t FloatToHalf(float value);

}  // namespace varur
