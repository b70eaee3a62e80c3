// How a graph's pixels are stored: described once from its settings, and numbered for the back ends' tables.
#pragma once

#include <cstddef>

#include "media/base/geometry.h"
#include "media/graphics/graph_settings.h"
#include "media/image/color_format.h"

namespace varur {

// clang-format off
enum class TextureFormat {
  kPalette4, kPalette8,
  kAlphaPalette4, kAlphaPalette8,
  kAlphaTestPalette4, kAlphaTestPalette8,
  kRgb16, kRgb32,
  kAlpha16, kAlpha32,
  kAlphaTest16, kAlphaTest32,
  kDxt1, kDxt2, kDxt3, kDxt4, kDxt5, kBc7, kBc7Srgb,

  kFourInt16 = 24, kFourFloat16, kFourFloat32,
  kOneInt8, kOneInt16, kOneFloat16, kOneFloat32,
  kTwoInt8, kTwoInt16, kTwoFloat16, kTwoFloat32,

  kDrawableRgb16, kDrawableRgb32, kDrawableAlpha32,
  kDrawableFourInt16, kDrawableFourFloat16, kDrawableFourFloat32,
  kDrawableOneInt8, kDrawableOneInt16, kDrawableOneFloat16, kDrawableOneFloat32,
  kDrawableTwoInt8, kDrawableTwoInt16, kDrawableTwoFloat16, kDrawableTwoFloat32,

  kSoftware16 = 51, kSoftwareAlpha16, kSoftware32, kSoftwareAlpha32,
};
// clang-format on

// The size of a table of all formats that a device can hold.
inline constexpr std::size_t kTextureFormatCount = static_cast<std::size_t>(TextureFormat::kDrawableTwoFloat32) + 1;

inline constexpr int kCubeFaceCount = 6;

struct TextureFormatDesc {
  bool hardware = false;
  bool cubeMap = false;
  bool alpha = false;
  bool alphaTest = false;
  bool drawable = false;  // in software, everything but a blend image
  bool blendImage = false;
  bool palette = false;  // software only; a palette texture is one of 4 or 8 colour bits
  bool managed = false;
  bool updatedOften = false;
  int platformFormat = 0;
  BlockCode blockCode = BlockCode::kNone;
  int mipLevelCount = 1;
  int colorBits = 0;
  bool floatChannels = false;
  int channelCount = 0;
  int channelBits = 0;
  int sampleCount = 0;
  int sampleQuality = 0;
};

// What the image, or the caller of a blank graph, adds to the settings.
struct ImageTraits {
  Size size;
  bool alpha = false;
  int paletteBits = 0;  // 0, 4 or 8
  BlockCode blockCode = BlockCode::kNone;
  int mipLevelCount = 0;  // 0 leaves it to the settings
};

TextureFormatDesc DescribeGraphTextureFormat(const GraphCreateSettings& settings, const ImageTraits& image,
                                             bool hardware, int screenColorBits);
TextureFormat ComputeTextureFormatIndex(const TextureFormatDesc& desc);

// Null for the software formats. Palette formats give an empty record.
const ColorFormat* GetTextureColorFormat(TextureFormat format);
const ColorFormat& GetTextureColorFormatFor(bool alpha, bool alphaTest, bool is32Bit, bool drawable);

enum class StandardColorFormat { kR5G6B5, kR5G5B5X1, kX1R5G5B5, kX8B8G8R8, kX8R8G8B8 };
const ColorFormat& GetStandardColorData(StandardColorFormat format);

// Each side is halved once for each level, and stays at least 1.
Size ComputeMipLevelSize(Size size, int level);

}  // namespace varur
