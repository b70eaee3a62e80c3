// Reads DirectDraw surfaces: plain, block-compressed and float pixels, mip levels and cube maps.
#include <algorithm>
#include <bit>
#include <utility>

#include "media/base/bytes.h"
#include "media/image/codecs/dds_format.h"
#include "media/image/codecs/loaders.h"

namespace varur {
namespace {

constexpr bool HasAll(std::uint32_t flags, std::uint32_t wanted) { return (flags & wanted) == wanted; }

constexpr std::uint32_t FourCharacters(std::string_view code) {
  return code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24;
}

BlockCode ReadExtendedHeader(ByteReader& reader) {
  constexpr std::uint32_t kDxgiBc7 = 98;
  constexpr std::uint32_t kDxgiBc7Srgb = 99;
  const auto dxgiFormat = reader.Read<std::uint32_t>();
  reader.Skip(16);  // Dimension, flags and array size.
  if (dxgiFormat == kDxgiBc7) return BlockCode::kBc7;
  return dxgiFormat == kDxgiBc7Srgb ? BlockCode::kBc7Srgb : BlockCode::kNone;
}

BlockCode BlockCodeOf(std::uint32_t code, ByteReader& reader) {
  switch (code) {
    case FourCharacters("DXT1"): return BlockCode::kDxt1;
    case FourCharacters("DXT2"): return BlockCode::kDxt2;
    case FourCharacters("DXT3"): return BlockCode::kDxt3;
    case FourCharacters("DXT4"): return BlockCode::kDxt4;
    case FourCharacters("DXT5"): return BlockCode::kDxt5;
    case FourCharacters("DX10"): return ReadExtendedHeader(reader);
    default: return BlockCode::kNone;
  }
}

std::optional<ColorFormat> ReadFormat(const dds::PixelFormat& p, ByteReader& reader) {
  if (p.flags == dds::kHasCode) {
    if (auto format = dds::FormatOfNumber(p.code)) return format;
  }
  if (p.flags & dds::kHasCode) {
    if (const BlockCode code = BlockCodeOf(p.code, reader); code != BlockCode::kNone) return BlockFormat(code);
  }
  if (!(p.flags & dds::kHasRgbMasks) || p.bitCount == 0 || p.bitCount > 32 || p.bitCount % 8 != 0) return std::nullopt;
  if (p.bitCount == 8 && p.redMask == 0xFF) return IntegerChannelFormat(1, 8);
  if (p.bitCount == 16 && p.redMask == 0xFF00 && p.greenMask == 0xFF) return IntegerChannelFormat(2, 8);
  return PackedFormat(static_cast<int>(p.bitCount), p.redMask, p.greenMask, p.blueMask, p.alphaMask);
}

// The rest of the library takes a one-byte pixel for an index, so each packed byte gets the entry that it stands for.
ColorFormat AsPaletteFormat(const ColorFormat& packed) {
  Palette palette;
  for (std::uint32_t value = 0; value < palette.size(); ++value) {
    const Rgba color = SplitFormatColorCode(packed, value);
    palette[value] = MakeColorU8(color.red, color.green, color.blue, color.alpha);
  }
  return PaletteFormat(palette, packed.HasAlpha());
}

// Values too large for an int turn negative, and so fail the image's check.
BaseImage Describe(const dds::Header& header, const ColorFormat& format) {
  BaseImage image{.format = format.bytesPerPixel == 1 && !format.IsChannelFormat() ? AsPaletteFormat(format) : format,
                  .width = static_cast<int>(header.width),
                  .height = static_cast<int>(header.height)};
  const bool hasMipCount = HasAll(header.flags, dds::kHasMipCount) && HasAll(header.caps, dds::kCapsMipChain);
  if (hasMipCount) {
    const std::uint32_t wholeChain = std::bit_width(std::max(header.width, header.height));
    image.mipLevelCount = static_cast<int>(std::min(header.mipCount, wholeChain));
  }
  // A chain of levels lies row after row without padding, whatever pitch the header states: writers of such files
  // often fill that field wrongly, and every level after the first is unpadded anyway.
  if (!format.IsBlockCompressed()) {
    const bool statedPitch = header.flags & dds::kHasPitch && !(hasMipCount && header.mipCount >= 2);
    image.pitch = static_cast<int>(statedPitch ? header.pitch : header.width * format.bytesPerPixel);
  }
  if (HasAll(header.caps2, dds::kCaps2WholeCube)) image.cubeFaceCount = dds::kCubeFaces;
  return image;
}

// The header states its own size. A shorter one leaves the words after it 0, and the pixels follow it.
std::optional<dds::Header> ReadHeader(ByteReader& reader) {
  dds::Header header{.size = reader.Read<std::uint32_t>(), .pixels = {.size = 0}};
  if (reader.Failed() || header.size < sizeof header.size || header.size > dds::kHeaderSize) return std::nullopt;
  ByteReader words(reader.Take(header.size - sizeof header.size));
  bool first = true;
  dds::ForEachWord(header, [&](std::uint32_t& word) {
    if (!std::exchange(first, false) && words.Remaining() >= sizeof word) word = words.Read<std::uint32_t>();
  });
  if (reader.Failed()) return std::nullopt;
  return header;
}

}  // namespace

std::optional<BaseImage> DdsImageLoader(std::span<const std::byte> file) {
  ByteReader reader(file);
  if (!AsText(reader.Take(dds::kMagic.size())).starts_with("DDS")) return std::nullopt;
  const auto header = ReadHeader(reader);
  if (!header) return std::nullopt;
  const auto format = ReadFormat(header->pixels, reader);
  if (reader.Failed() || !format) return std::nullopt;

  BaseImage image = Describe(*header, *format);
  if (!CheckedImageSize(image)) return std::nullopt;

  // Uncompressed files often promise more levels than they hold: the image keeps those that are there whole.
  const auto fits = [&] { return CheckedImageSize(image) <= reader.Remaining(); };
  while (!fits() && !format->IsBlockCompressed() && image.mipLevelCount > 1) --image.mipLevelCount;
  if (!fits() || !AllocPixels(image)) return std::nullopt;
  std::ranges::copy(reader.Take(image.storage.size()), image.Pixels());
  return image;
}

}  // namespace varur
