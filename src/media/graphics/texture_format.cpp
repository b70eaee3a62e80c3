/*
 * Turns a graph's settings and the traits of its image into one flat description, and the
 * description into a number in a table of pixel formats. DescribeGraphTextureFormat fills the
 * description, and ComputeTextureFormatIndex tests its fields in a fixed order, so a later field
 * counts only if the earlier ones did not decide. Tests and table both count on related formats
 * standing side by side in TextureFormat, where adding a small number or a bool picks the variant;
 * reordering the enumeration breaks both.
 */
#include "media/graphics/texture_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace varur {
namespace {

using enum TextureFormat;

// Does not check that the result is still in the run that `first` starts: Step(kRgb16, 1) is
// kRgb32, but one step more is already kAlpha16.
constexpr TextureFormat Step(TextureFormat first, int steps) {
  return static_cast<TextureFormat>(std::to_underlying(first) + steps);
}

// Levels that the image carries win over the settings. A full chain runs from the longest side
// down to 1: 300 has 9 bits, for 300, 150, 75, 37, 18, 9, 4, 2 and 1. An empty image gets one
// level.
int MipLevelCount(const GraphCreateSettings& settings, const ImageTraits& image) {
  if (image.mipLevelCount > 0) return image.mipLevelCount;
  if (settings.mipLevelCount != kFullMipChain) return std::max(settings.mipLevelCount, 1);
  return static_cast<int>(std::bit_width(static_cast<unsigned>(std::max({image.size.width, image.size.height, 1}))));
}

// Runs after the common fields are set, and replaces those for which a drawable graph has settings
// of its own. The channel bits still come from the common settings, here even when no channel
// count is given.
void DescribeDrawable(TextureFormatDesc& desc, const GraphCreateSettings& settings) {
  const DrawableSettings& drawable = settings.drawableSettings;
  desc.mipLevelCount = std::max(drawable.mipLevelCount, 1);
  desc.channelCount = drawable.channelCount;
  desc.channelBits = settings.channelBits;
  desc.floatChannels = drawable.floatChannels;
  desc.sampleCount = drawable.sampleCount;
  desc.sampleQuality = drawable.sampleQuality;
}

void DescribeTexture(TextureFormatDesc& desc, const GraphCreateSettings& settings, const ImageTraits& image) {
  desc.cubeMap = settings.cubeMap;
  desc.drawable = settings.drawable;
  desc.managed = settings.managed && !settings.drawable;
  desc.alphaTest = settings.alphaTest && !desc.alpha && !settings.drawable;
  desc.blockCode = image.blockCode;
  desc.mipLevelCount = MipLevelCount(settings, image);
  desc.floatChannels = settings.floatChannels;
  desc.channelCount = settings.channelCount;
  desc.channelBits = settings.channelCount > 0 ? settings.channelBits : 0;
  // Without a depth of its own, a graph with alpha does not follow a 16-bit screen, where A4R4G4B4
  // would leave it 4 bits for each channel.
  if (settings.colorBits == 0 && desc.alpha) desc.colorBits = 32;

  if (desc.blendImage) {
    desc.colorBits = 32;
    desc.alpha = true;
    desc.alphaTest = false;
  } else if (desc.drawable) {
    DescribeDrawable(desc, settings);
  } else if (image.paletteBits != 0) {
    desc.colorBits = image.paletteBits == 4 ? 4 : 8;
  }
}

// Formats of one or two channels come in runs of four: 8 and 16 bits of integer, 16 and 32 of float.
TextureFormat ChannelFormat(const TextureFormatDesc& desc) {
  const bool one = desc.channelCount == 1;
  const TextureFormat first = desc.drawable ? (one ? kDrawableOneInt8 : kDrawableTwoInt8) : (one ? kOneInt8 : kTwoInt8);
  // Without channel bits the colour depth is shared out: 32 bits over two channels make 16, which
  // gives kTwoInt16, or kTwoFloat16 with float channels.
  const int bits = desc.channelBits != 0 ? desc.channelBits : desc.colorBits / desc.channelCount;
  return Step(first, desc.floatChannels ? 2 + (bits >= 32) : bits >= 16);
}

TextureFormat FourChannelFormat(const TextureFormatDesc& desc) {
  const TextureFormat first = desc.drawable ? kDrawableFourInt16 : kFourInt16;
  const bool wide = desc.channelBits != 0 ? desc.channelBits >= 32 : desc.colorBits == 128;
  return Step(first, desc.floatChannels ? 1 + wide : 0);
}

using ColorFormats = std::array<ColorFormat, kTextureFormatCount>;

// Entries that no call of `set` reaches stay empty records: those of the palette formats and of
// the unused numbers before kFourInt16.
ColorFormats BuildColorFormats() {
  ColorFormats formats{};
  const auto set = [&](TextureFormat first, std::initializer_list<ColorFormat> run) {
    std::ranges::copy(run, formats.begin() + std::to_underlying(first));
  };
  set(kRgb16, {kFormatR5G6B5, kFormatXRGB32, kFormatA4R4G4B4, kFormatARGB32, kFormatA1R5G5B5, kFormatARGB32});
  set(kDrawableRgb16, {kFormatR5G6B5, kFormatXRGB32, kFormatARGB32});
  // Counts on block codes running from 1 in the order of the formats from kDxt1 on;
  // ComputeTextureFormatIndex takes off the same 1.
  for (int code = 1; code <= std::to_underlying(BlockCode::kBc7Srgb); ++code) {
    set(Step(kDxt1, code - 1), {BlockFormat(static_cast<BlockCode>(code))});
  }
  for (const TextureFormat first : {kFourInt16, kDrawableFourInt16}) {
    set(first, {IntegerChannelFormat(4, 16), FloatChannelFormat(4, 16), FloatChannelFormat(4, 32)});
  }
  for (const auto& [first, count] :
       {std::pair{kOneInt8, 1}, {kTwoInt8, 2}, {kDrawableOneInt8, 1}, {kDrawableTwoInt8, 2}}) {
    set(first, {IntegerChannelFormat(count, 8), IntegerChannelFormat(count, 16), FloatChannelFormat(count, 16),
                FloatChannelFormat(count, 32)});
  }
  return formats;
}

}  // namespace

TextureFormatDesc DescribeGraphTextureFormat(const GraphCreateSettings& settings, const ImageTraits& image,
                                             bool hardware, int screenColorBits) {
  TextureFormatDesc desc{.hardware = hardware,
                         .alpha = settings.drawable ? settings.drawableSettings.alpha : image.alpha,
                         .blendImage = settings.blendImage && !settings.drawable,
                         .updatedOften = settings.updatedOften,
                         .platformFormat = settings.platformFormat,
                         .colorBits = settings.colorBits != 0 ? settings.colorBits : screenColorBits};
  if (hardware) {
    DescribeTexture(desc, settings, image);
  } else {
    desc.drawable = !desc.blendImage;
    desc.palette = image.paletteBits != 0;
  }
  return desc;
}

TextureFormat ComputeTextureFormatIndex(const TextureFormatDesc& desc) {
  if (!desc.hardware) return Step(desc.colorBits == 32 ? kSoftware32 : kSoftware16, desc.alpha);
  if (desc.blockCode != BlockCode::kNone) return Step(kDxt1, std::to_underlying(desc.blockCode) - 1);
  if (desc.channelCount == 1 || desc.channelCount == 2) return ChannelFormat(desc);
  if (desc.colorBits == 4 || desc.colorBits == 8) {
    return Step(desc.alpha ? kAlphaPalette4 : desc.alphaTest ? kAlphaTestPalette4 : kPalette4, desc.colorBits == 8);
  }
  if (desc.floatChannels || desc.channelBits > 8) return FourChannelFormat(desc);

  // Any depth but 16 counts as 32 here. A drawable graph with alpha has no 16-bit format, so its
  // depth is not looked at.
  const bool deep = desc.colorBits != 16;
  if (desc.drawable) return desc.alpha || desc.alphaTest ? kDrawableAlpha32 : Step(kDrawableRgb16, deep);
  return Step(desc.alpha ? kAlpha16 : desc.alphaTest ? kAlphaTest16 : kRgb16, deep);
}

const ColorFormat* GetTextureColorFormat(TextureFormat format) {
  static const ColorFormats formats = BuildColorFormats();
  // A negative number turns into a huge one, so one comparison rejects it along with the software
  // formats, which start at 51, past the 49 entries.
  const auto index = static_cast<std::size_t>(format);
  return index < formats.size() ? &formats[index] : nullptr;
}

const ColorFormat& GetTextureColorFormatFor(bool alpha, bool alphaTest, bool is32Bit, bool drawable) {
  // The pointer needs no test: with 16 or 32 colour bits and no blocks or channels, the result
  // lies in the runs from kRgb16 or kDrawableRgb16, which the table holds.
  return *GetTextureColorFormat(ComputeTextureFormatIndex({.hardware = true,
                                                           .alpha = alpha,
                                                           .alphaTest = alphaTest,
                                                           .drawable = drawable,
                                                           .colorBits = is32Bit ? 32 : 16}));
}

const ColorFormat& GetStandardColorData(StandardColorFormat format) {
  static constexpr std::array kFormats{kFormatR5G6B5, PackedFormat(16, 0xF800, 0x07C0, 0x003E), kFormatX1R5G5B5,
                                       kFormatXBGR32, kFormatXRGB32};
  return kFormats[std::to_underlying(format)];
}

Size ComputeMipLevelSize(Size size, int level) {
  // Shifting an int by 32 or more is undefined, hence the clamp. A size of 300 by 20 is 9 by 1 at
  // level 5.
  const int shift = std::clamp(level, 0, 31);
  return {std::max(size.width >> shift, 1), std::max(size.height >> shift, 1)};
}

}  // namespace varur
