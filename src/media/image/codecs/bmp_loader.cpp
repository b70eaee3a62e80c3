// Reads Windows bitmaps.
#include <algorithm>
#include <array>
#include <climits>

#include "media/base/bytes.h"
#include "media/image/codecs/bmp_format.h"
#include "media/image/codecs/loaders.h"
#include "media/image/codecs/platform_decoders.h"

namespace varur {
namespace {

using bmp::Compression;

constexpr ColorFormat kFormatRGBX32 = PackedFormat(32, 0xFF000000, 0xFF0000, 0xFF00);

// What ParseBitmap learned from the headers. The bits are a view into the file's bytes, which must
// outlive this record.
struct Bitmap {
  Size size;
  bool topDown = false;
  int bitCount = 0;
  Compression compression{};
  std::array<std::uint32_t, 3> masks{};
  Palette palette{};
  std::span<const std::byte> bits;  // To the end of the file.

  bool Is(int depth, Compression kind) const { return bitCount == depth && compression == kind; }
  bool IsRunLength() const { return Is(8, Compression::kRle8) || Is(4, Compression::kRle4); }
  // In a bottom-up bitmap of height 5, file row 0 is image row 4.
  int ImageRow(int fileRow) const { return topDown ? fileRow : size.height - 1 - fileRow; }
  std::uint64_t RowSize() const { return bmp::RowSize(size.width, bitCount); }
};

std::optional<Bitmap> ParseBitmap(std::span<const std::byte> file) {
  ByteReader reader(file);
  if (AsText(reader.Take(bmp::kMagic.size())) != bmp::kMagic) return std::nullopt;
  reader.Skip(8);  // The file's size and two reserved words.
  const auto bitsOffset = reader.Read<std::uint32_t>();
  const auto headerSize = reader.Read<std::uint32_t>();
  const auto width = reader.Read<std::int32_t>();
  const auto height = reader.Read<std::int32_t>();
  // INT_MIN is refused because its absolute value does not fit an int. Past this check both sides
  // are positive once the sign of the height is taken off.
  if (headerSize < bmp::kInfoHeaderSize || width <= 0 || height == 0 || height == INT_MIN) return std::nullopt;

  Bitmap bitmap{.size = {width, std::abs(height)}, .topDown = height < 0};
  reader.Skip(2);  // Planes.
  bitmap.bitCount = reader.Read<std::uint16_t>();
  bitmap.compression = static_cast<Compression>(reader.Read<std::uint32_t>());

  // The masks follow the short header and are fields of the longer ones, at the same place.
  reader.Seek(bmp::kFileHeaderSize + bmp::kInfoHeaderSize);
  if (bitmap.compression == Compression::kBitFields)
    for (std::uint32_t& mask : bitmap.masks) mask = reader.Read<std::uint32_t>();

  if (bitmap.bitCount <= 8) {
    // The palette follows the header, whatever its length. The length comes from the file, and
    // adding it to the file header's size could wrap in 32 bits, so it is skipped separately.
    reader.Seek(bmp::kFileHeaderSize);
    reader.Skip(headerSize);
    // Reads as many entries as the depth can address, such as 16 for 4 bits. The top byte of each
    // is masked off.
    for (ColorU8& entry : std::span(bitmap.palette).first(1 << bitmap.bitCount))
      entry = ColorU8::FromArgb(reader.Read<std::uint32_t>() & 0xFFFFFF);
  }
  reader.Seek(bitsOffset);
  bitmap.bits = reader.Take(reader.Remaining());
  if (bitmap.bits.empty()) return std::nullopt;
  return bitmap;
}

// Nothing for the kinds that only the system can convert.
std::optional<ColorFormat> FormatOf(const Bitmap& bitmap) {
  if (bitmap.IsRunLength()) return PaletteFormat(bitmap.palette, false);
  if (bitmap.compression == Compression::kBitFields) {
    // Only masks that match a known format at the same depth are read here. Others drop to the
    // test below and end up with the system.
    for (const ColorFormat* format : {&kFormatRGBX32, &kFormatXRGB32, &kFormatR5G6B5, &kFormatX1R5G5B5}) {
      const std::array masks = {format->red.mask, format->green.mask, format->blue.mask};
      if (format->bitsPerPixel == bitmap.bitCount && masks == bitmap.masks) return *format;
    }
  }
  if (bitmap.compression != Compression::kNone) return std::nullopt;
  switch (bitmap.bitCount) {
    case 1:
    case 4:
    case 8: {
      ColorFormat format = PaletteFormat(bitmap.palette, false);
      // CopyRows widens these indices to a byte each, but their values still stay below 16.
      if (bitmap.bitCount < 8) format.maxPaletteIndex = 15;
      return format;
    }
    case 16: return kFormatX1R5G5B5;
    case 24: return kFormatRGB24;
    case 32: return kFormatARGB32;
    default: return std::nullopt;
  }
}

// Pixel `i` of a run of indices that starts at the top bit of its first byte.
std::byte IndexAt(const std::byte* run, int i, int bitCount) {
  const int perByte = 8 / bitCount;
  // Shifting left drops the pixels before this one, as a byte keeps only 8 bits, and shifting
  // right drops those after it. With 4 bits, pixel 1 of 0xA7 becomes 0x70 and then 7.
  return run[i / perByte] << i % perByte * bitCount >> (8 - bitCount);
}

void CopyRows(const Bitmap& bitmap, BaseImage& image) {
  for (int row = 0; row < image.height; ++row) {
    const std::byte* from = bitmap.bits.data() + row * bitmap.RowSize();
    std::byte* to = image.Row(bitmap.ImageRow(row));
    if (bitmap.bitCount >= 8) {
      // The file's rows and those of AllocBaseImage are both padded to four bytes, so one pitch
      // fits both: 5 pixels of 24 bits take 16 bytes in each. Allocating without padding would
      // break this.
      std::copy_n(from, image.pitch, to);
    } else {
      for (int x = 0; x < image.width; ++x) to[x] = IndexAt(from, x, bitmap.bitCount);
    }
  }
}

// Pixels that no run reaches are index 0, and runs are cut off at the right edge. Data that ends early, or without
// its closing escapes, leaves the pixels decoded so far.
void DecodeRuns(const Bitmap& bitmap, BaseImage& image) {
  // The order matters: these are the values 0, 1 and 2 that follow a zero count in the file.
  enum Escape { kEndOfLine, kEndOfBitmap, kDelta };
  std::ranges::fill(image.storage, std::byte{});
  const int perByte = 8 / bitmap.bitCount;
  ByteReader reader(bitmap.bits);
  int x = 0;
  int row = 0;
  const auto put = [&](std::byte index) {
    // Checks the column only. The row needs no check, because it changes only in escapes, after
    // which the loop tests it before the next run.
    if (x < image.width) image.Row(bitmap.ImageRow(row))[x++] = index;
  };

  while (row < image.height && !reader.Failed()) {
    const int count = reader.Read<std::uint8_t>();
    const int value = reader.Read<std::uint8_t>();
    if (reader.Failed()) break;
    if (count != 0) {
      const auto repeated = static_cast<std::byte>(value);
      // The value byte is reused for the whole run. With 4 bits its two halves alternate: count 5
      // and value 0x3A give 3, A, 3, A, 3.
      for (int i = 0; i < count; ++i) put(IndexAt(&repeated, i % perByte, bitmap.bitCount));
    } else if (value == kEndOfLine) {
      x = 0;
      ++row;
    } else if (value == kEndOfBitmap) {
      return;
    } else if (value == kDelta) {
      // A delta moves right, then down. The column is held at the width, so that repeated deltas
      // cannot push it ever further.
      x = std::min(x + reader.Read<std::uint8_t>(), image.width);
      row += reader.Read<std::uint8_t>();
    } else {
      const int byteCount = (value + perByte - 1) / perByte;
      // Literal runs are padded to an even number of bytes: 5 pixels of 4 bits need 3 bytes and
      // take up 4. An empty run, as from data cut short, puts nothing.
      const auto run = reader.Take(byteCount + byteCount % 2);
      for (int i = 0; i < value && !run.empty(); ++i) put(IndexAt(run.data(), i, bitmap.bitCount));
    }
  }
}

// The system gets a header of our making, so that it reads only what has been checked.
std::optional<BaseImage> LeaveToSystem(const Bitmap& bitmap) {
  ByteWriter info;
  // The parsed height has lost its sign, so a top-down bitmap gets it back here.
  bmp::WriteInfoHeader(info, {bitmap.size.width, bitmap.topDown ? -bitmap.size.height : bitmap.size.height},
                       bitmap.bitCount, bitmap.compression);
  if (bitmap.compression == Compression::kBitFields)
    for (const std::uint32_t mask : bitmap.masks) info.Write<std::uint32_t>(mask);
  for (const ColorU8 entry : bitmap.palette) info.Write<std::uint32_t>(entry.Argb());
  return ConvertBitmapWithSystem(info.Bytes(), bitmap.bits);
}

}  // namespace

std::optional<BaseImage> BmpImageLoader(std::span<const std::byte> file) {
  const auto bitmap = ParseBitmap(file);
  if (!bitmap) return std::nullopt;
  // Makes sure that each row lies within the data before CopyRows or the system reads it. Dividing
  // avoids a product that could overflow: 3 rows of 16 bytes pass with 48 bytes, but with 47 the
  // quotient is 15 and the file is refused. Run-length data has no size known beforehand, and
  // DecodeRuns copes with an early end.
  if (!bitmap->IsRunLength() && bitmap->RowSize() > bitmap->bits.size() / bitmap->size.height) return std::nullopt;

  const auto format = FormatOf(*bitmap);
  // Run-length bitmaps do not get here, as FormatOf has a format for each of them.
  if (!format) return LeaveToSystem(*bitmap);
  auto image = AllocBaseImage(bitmap->size, *format);
  if (!image) return std::nullopt;
  if (bitmap->IsRunLength()) {
    DecodeRuns(*bitmap, *image);
  } else {
    CopyRows(*bitmap, *image);
  }
  return image;
}

}  // namespace varur
