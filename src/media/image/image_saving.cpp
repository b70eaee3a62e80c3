/*
 * Writes base images as BMP, DDS, JPEG or PNG files. JPEG and PNG are encoded in memory and passed
 * to WriteWholeFile, while BMP and DDS send a header and then the pixels through WriteParts.
 * Pixels that the chosen file cannot describe are converted beforehand: BmpRows builds rows ready
 * for a BMP, and the DDS writer expands palettes and blocks and then calls itself again. Failures
 * come back as false, and some also leave a line in the log.
 */
#include "media/image/image_saving.h"

#include <algorithm>

#include "media/base/bytes.h"
#include "media/base/log.h"
#include "media/image/codecs/bmp_format.h"
#include "media/image/codecs/dds_format.h"
#include "media/image/codecs/encoders.h"
#include "media/image/image_operations.h"
#include "media/image/pixel_access.h"
#include "media/io/write_only_file.h"

namespace varur {
namespace {

// Returns false so that a caller can log and fail in one statement.
bool Refuse(std::u16string_view reason) {
  AddLogTextU16(reason);
  return false;
}

// A file that could not be written whole is removed.
bool WriteParts(std::u16string_view path, std::u16string_view cannotOpen, auto writeParts) {
  auto file = WriteOnlyFile::Open(path);
  if (!file) return Refuse(cannotOpen);
  writeParts(*file);
  // The results of single writes are not looked at; the result of Close decides whether the file
  // is kept.
  if (file->Close()) return true;
  DeleteFileByName(path);
  return false;
}

// The rows of the file: bottom-up and padded with zeros.
std::optional<BaseImage> BmpRows(const BaseImage& image) {
  const bool indexed = image.format.IsPalette();
  auto rows = AllocBaseImage(image.Extent(), indexed ? image.format : kFormatRGB24);
  if (!rows) return std::nullopt;
  // The whole storage goes into the file, row padding included, and the copies below set only the
  // pixels.
  std::ranges::fill(rows->storage, std::byte{});

  if (indexed) {
    CopyWholeBaseImage(image, *rows);
  } else if (image.format.bitsPerPixel == 16) {
    // Unlike the other formats, these keep their low bits at 0.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) StorePixel<3>(rows->Row(y) + 3 * x, ReadPixelAsARGB32(image, {x, y}));
  } else if (const auto scaled = ScaledCopy(image, kFormatRGB24)) {
    CopyWholeBaseImage(*scaled, *rows);
  } else {
    return std::nullopt;
  }
  // Done last, because the steps above fill the rows from the top down while the file begins with
  // the bottom row.
  FlipBaseImageY(*rows);
  return rows;
}

ByteWriter BmpHeader(const BaseImage& rows) {
  const auto palette = std::span(rows.format.palette).first(rows.format.IsPalette() ? 256 : 0);
  // Where the pixels start. With BMP's headers of 14 and 40 bytes this is 54, or 1078 with 256
  // palette entries of 4 bytes. It must equal the number of bytes appended below.
  const std::size_t bitsOffset = bmp::kFileHeaderSize + bmp::kInfoHeaderSize + palette.size_bytes();
  ByteWriter header;
  header.Append(bmp::kMagic);
  header.Write<std::uint32_t>(bitsOffset + rows.storage.size());
  // The reserved bytes between the file size and the pixel offset.
  header.Pad(4);
  header.Write<std::uint32_t>(bitsOffset);
  bmp::WriteInfoHeader(header, rows.Extent(), rows.format.bitsPerPixel, bmp::Compression::kNone);
  // The fourth byte of a BMP palette entry is reserved, so alpha is cleared.
  for (const ColorU8 entry : palette) header.Write<std::uint32_t>(entry.Argb() & 0xFFFFFF);
  return header;
}

dds::PixelFormat DdsMasks(const ColorFormat& format) {
  return {.flags = dds::kHasRgbMasks | (format.HasAlpha() ? dds::kHasAlphaMask : 0),
          .bitCount = static_cast<std::uint32_t>(format.bitsPerPixel),
          .redMask = format.red.mask,
          .greenMask = format.green.mask,
          .blueMask = format.blue.mask,
          .alphaMask = format.alpha.mask};
}

std::optional<dds::PixelFormat> DdsPixelFormat(const ColorFormat& format) {
  // Formats that are not made of channels are described by their masks. Palettes and blocks do not
  // get this far, since WriteBaseImageAsDds expands them first.
  if (!format.IsChannelFormat()) return DdsMasks(format);
  // A format with a number of its own is preferred; masks are the fallback for 8-bit integer
  // channels only.
  if (const auto number = dds::NumberOfFormat(format)) return dds::PixelFormat{.flags = dds::kHasCode, .code = *number};
  if (!format.isFloat && format.channelBits == 8) {
    static constexpr ColorFormat kByCount[] = {PackedFormat(8, 0xFF, 0, 0), PackedFormat(16, 0xFF00, 0xFF, 0),
                                               kFormatRGB24, kFormatARGB32};
    // Indexed by channel count less one, so the count must lie between 1 and 4.
    dds::PixelFormat pixels = DdsMasks(kByCount[format.channelCount - 1]);
    // Replaces the flags from DdsMasks, so the four-channel entry does not announce alpha although
    // its alpha mask is still stored.
    pixels.flags = dds::kHasRgbMasks;
    return pixels;
  }
  // Refuse is called here only for its log line; the failure itself is the empty result below.
  if (!format.isFloat) {
    Refuse(u"ＤＤＳセーブエラー：非対応の整数型1チャンネル16ビットの型チャンネル数です\n");
  } else if (format.channelBits == 16 || format.channelBits == 32) {
    Refuse(u"ＤＤＳセーブエラー：非対応のfloat型チャンネル数です\n");
  } else {
    Refuse(u"ＤＤＳセーブエラー：非対応のfloat型ビット数です\n");
  }
  return std::nullopt;
}

ByteWriter DdsHeader(const BaseImage& first, const dds::PixelFormat& pixels, bool isCube, int levelCount) {
  // A single level is written as a plain texture: the count is 0, and both the flag and the caps
  // bit for levels stay off.
  const bool hasLevels = levelCount > 1;
  dds::Header header{.flags = dds::kHasBasics | dds::kHasPitch | (hasLevels ? dds::kHasMipCount : 0),
                     .height = static_cast<std::uint32_t>(first.height),
                     .width = static_cast<std::uint32_t>(first.width),
                     .pitch = static_cast<std::uint32_t>(first.width * first.format.bytesPerPixel),
                     .mipCount = static_cast<std::uint32_t>(hasLevels ? levelCount : 0),
                     .pixels = pixels,
                     .caps = dds::kCapsTexture | (hasLevels ? dds::kCapsMipChain : 0) |
                             (first.format.HasAlpha() ? dds::kCapsAlpha : 0),
                     .caps2 = isCube ? dds::kCaps2WholeCube : 0};
  ByteWriter writer;
  writer.Append(dds::kMagic);
  dds::ForEachWord(header, [&](std::uint32_t word) { writer.Write<std::uint32_t>(word); });
  return writer;
}

// Returns the number of bytes written.
std::size_t WriteUnpaddedRows(WriteOnlyFile& file, const BaseImage& image) {
  // Rows are written one by one without their padding, to agree with the pitch in DdsHeader: 5
  // pixels of 3 bytes make exactly 15 bytes.
  const auto rowBytes = static_cast<std::size_t>(image.width) * image.format.bytesPerPixel;
  for (int y = 0; y < image.height; ++y) file.Write({image.Row(y), rowBytes});
  return rowBytes * image.height;
}

// The header can describe neither palettes nor blocks.
bool NeedsExpanding(const BaseImage& image) { return image.format.IsPalette() || image.format.IsBlockCompressed(); }

bool WriteExpandedAsDds(std::u16string_view path, std::span<const BaseImage> images, bool isCube, int levelCount) {
  std::vector<BaseImage> expanded;
  for (const BaseImage& image : images) {
    // The first image chooses the format for all of them, even those that needed no expanding,
    // because the file has one header for the whole set.
    auto copy = ScaledCopy(image, images[0].format.HasAlpha() ? kFormatARGB32 : kFormatRGB24);
    if (!copy) return false;
    expanded.push_back(std::move(*copy));
  }
  // Neither of the two formats is a palette or compressed, so this second call does not come back
  // here.
  return WriteBaseImageAsDds(path, expanded, isCube, levelCount);
}

}  // namespace

bool WriteBaseImageAsBmp(std::u16string_view path, const BaseImage& image) {
  if (image.Bounds().Empty()) return false;
  const auto rows = BmpRows(image);
  if (!rows) return Refuse(u"グラフィック保存用メモリの確保に失敗しました\n");
  return WriteParts(path, u"ＢＭＰセーブ用ファイルのオープンに失敗しました\n", [&](WriteOnlyFile& file) {
    file.Write(BmpHeader(*rows).Bytes());
    file.Write(rows->storage);
  });
}

bool WriteBaseImageAsDds(std::u16string_view path, std::span<const BaseImage> images, bool isCube, int mipLevelCount) {
  // A count of 0 or less is taken as one level.
  const int levelCount = std::max(mipLevelCount, 1);
  // A cube with 4 levels needs 6 * 4 = 24 images. They are written in the order given, and DDS
  // expects each face to be followed by its own smaller levels.
  const auto imageCount = static_cast<std::size_t>(levelCount) * (isCube ? dds::kCubeFaces : 1);
  if (images.size() < imageCount) return false;
  // Surplus images are ignored.
  images = images.first(imageCount);
  if (std::ranges::any_of(images, NeedsExpanding)) return WriteExpandedAsDds(path, images, isCube, levelCount);
  // Settled before the file is opened, so an unsupported format leaves whatever is at the path
  // untouched.
  const auto pixels = DdsPixelFormat(images[0].format);
  if (!pixels) return false;

  return WriteParts(path, u"ＤＤＳセーブ用ファイルのオープンに失敗しました\n", [&](WriteOnlyFile& file) {
    file.Write(DdsHeader(images[0], *pixels, isCube, levelCount).Bytes());
    std::size_t lastSize = 0;
    for (const BaseImage& image : images) lastSize = WriteUnpaddedRows(file, image);
    // For readers that take a level to be at least 8 bytes. Padding earlier ones would shift what follows them.
    constexpr std::array<std::byte, 8> kPadding{};
    // After the loop lastSize belongs to the smallest level. A single RGB24 pixel takes 3 bytes,
    // so 5 zeros follow it.
    if (levelCount > 1 && lastSize < kPadding.size()) file.Write(std::span(kPadding).subspan(lastSize));
  });
}

bool WriteBaseImageAsJpeg(std::u16string_view path, const BaseImage& image, int quality) {
  // Encoding finishes before the path is touched, so a failure here does not harm an existing
  // file.
  const auto file = EncodeJpeg(image, quality);
  return file && WriteWholeFile(path, *file);
}

bool WriteBaseImageAsPng(std::u16string_view path, const BaseImage& image, int compressionLevel) {
  const auto file = EncodePng(image, compressionLevel);
  return file && WriteWholeFile(path, *file);
}

}  // namespace varur
