// Reads the library's two raw formats: "BGRA" pixels, and "DBIM" dumps of a base image.
#include <algorithm>

#include "media/base/bytes.h"
#include "media/image/codecs/loaders.h"

namespace varur {
namespace {

constexpr std::size_t kMagicSize = 4;

std::optional<ColorFormat> CheckedChannelFormat(int count, int bits, bool isFloat) {
  // Leaves integers of 8, 16 or 32 bits and floats of 16 or 32.
  if (count > 4 || (bits != 16 && bits != 32 && (bits != 8 || isFloat))) return std::nullopt;
  return isFloat ? FloatChannelFormat(count, bits) : IntegerChannelFormat(count, bits);
}

std::optional<ColorFormat> ReadDumpedPalette(ByteReader& reader, int indexBits, bool hasAlpha) {
  ColorFormat format = PaletteFormat({}, hasAlpha);
  const auto maxIndex = reader.Read<std::uint32_t>();
  // Checked while still unsigned, so that the cast to int below cannot give a negative index.
  if (maxIndex >= format.palette.size()) return std::nullopt;
  format.maxPaletteIndex = static_cast<int>(maxIndex);
  // The number of stored entries follows from the index width, not from maxIndex: 4 bits mean 16
  // entries. The caller passes at most 8 bits, which keeps this within the 256 entries.
  for (ColorU8& entry : std::span(format.palette).first(1 << indexBits))
    entry = ColorU8::FromArgb(reader.Read<std::uint32_t>());
  return format;
}

std::optional<ColorFormat> ReadDumpedPackedFormat(ByteReader& reader) {
  const int bits = reader.Read<std::uint8_t>();
  reader.Skip(10);  // Shifts and widths, which follow from the masks.
  const auto red = reader.Read<std::uint32_t>();
  const auto green = reader.Read<std::uint32_t>();
  const auto blue = reader.Read<std::uint32_t>();
  const auto alpha = reader.Read<std::uint32_t>();
  reader.Skip(4);  // So does the mask of unused bits.
  // For a palette the masks describe its entries, which are read as ARGB, so all that matters here
  // is whether there is an alpha mask.
  if (bits <= 8) return ReadDumpedPalette(reader, bits, alpha != 0);
  if (bits > 32 || bits % 8 != 0) return std::nullopt;
  return PackedFormat(bits, red, green, blue, alpha);
}

std::optional<ColorFormat> ReadDumpedFormat(ByteReader& reader) {
  const BlockCode blockCode{reader.Read<std::uint8_t>()};
  const int channelCount = reader.Read<std::uint8_t>();
  const int channelBits = reader.Read<std::uint8_t>();
  const bool isFloat = reader.Read<std::uint8_t>() != 0;
  const int bytesPerPixel = reader.Read<std::uint8_t>();
  // The enum was made from an arbitrary byte, so values past the last known code have to be turned
  // away.
  if (blockCode > BlockCode::kBc7Srgb) return std::nullopt;
  // A block format carries nothing but these five fields.
  if (blockCode != BlockCode::kNone)
    return ColorFormat{.blockCode = blockCode,
                       .channelCount = channelCount,
                       .channelBits = channelBits,
                       .isFloat = isFloat,
                       .bytesPerPixel = bytesPerPixel};

  // A zero channel count or channel width marks a packed or palette format, whose description
  // follows in the file.
  const auto format = channelCount != 0 && channelBits != 0 ? CheckedChannelFormat(channelCount, channelBits, isFloat)
                                                            : ReadDumpedPackedFormat(reader);
  // The pixel size is worked out anew from the masks or channels and must agree with the stored
  // one: four 16-bit channels need an 8 here.
  return format && format->bytesPerPixel == bytesPerPixel ? format : std::nullopt;
}

}  // namespace

std::optional<BaseImage> BgraImageLoader(std::span<const std::byte> file) {
  constexpr std::uint32_t kFourBytes = 0x08080808;
  constexpr std::uint32_t kFourWords = 0x10101010;
  ByteReader reader(file);
  if (AsText(reader.Take(kMagicSize)) != "BGRA") return std::nullopt;
  const auto channelBits = reader.Read<std::uint32_t>();
  // Braces evaluate their elements from left to right, so the width is read first.
  const Size size = {reader.Read<std::int32_t>(), reader.Read<std::int32_t>()};
  if (channelBits != kFourBytes && channelBits != kFourWords) return std::nullopt;

  const std::size_t channelBytes = channelBits == kFourWords ? 2 : 1;
  const auto channels = reader.Take(reader.Remaining());
  // Compares pixel counts in 64 bits, where the product of two 32-bit sides cannot overflow. With
  // 16-bit channels, 800 bytes are enough for 800 / 8 = 100 pixels.
  if (std::int64_t{size.width} * size.height > std::ssize(channels) / static_cast<int>(4 * channelBytes))
    return std::nullopt;
  auto image = AllocBaseImage(size, kFormatARGB32);
  if (!image) return std::nullopt;
  // Takes the last byte of each channel, which is the high one of a little-endian word: with
  // words, storage byte 3 comes from byte 7. With single bytes this is a plain copy.
  for (std::size_t i = 0; i < image->storage.size(); ++i) image->storage[i] = channels[(i + 1) * channelBytes - 1];
  return image;
}

std::optional<BaseImage> DbimImageLoader(std::span<const std::byte> file) {
  ByteReader reader(file);
  if (AsText(reader.Take(kMagicSize)) != "DBIM") return std::nullopt;
  BaseImage image;
  // The order of this list is the order of the fields in the file.
  for (int* field : {&image.width, &image.height, &image.pitch, &image.mipLevelCount, &image.cubeFaceCount})
    *field = reader.Read<std::int32_t>();
  const auto dataOffset = reader.Read<std::uint32_t>();
  const auto dataSize = static_cast<std::uint32_t>(reader.Read<std::uint64_t>());
  const auto format = ReadDumpedFormat(reader);
  if (!format) return std::nullopt;
  image.format = *format;

  reader.Seek(dataOffset);
  const auto data = reader.Take(dataSize);
  // The size is computed from the header fields and not taken from dataSize, which may be larger;
  // the surplus is not copied.
  const auto needed = CheckedImageSize(image);
  // One test covers all the reads above. AllocPixels comes last, so a header whose pixels are not
  // in the file costs no allocation.
  if (reader.Failed() || !needed || *needed > data.size() || !AllocPixels(image)) return std::nullopt;
  std::ranges::copy(data.first(*needed), image.Pixels());
  return image;
}

}  // namespace varur
