// Our own PNG decoder. It reads the chunks in place, checks no CRC and inflates all rows at once.
#define ZLIB_CONST
#include <zlib.h>

#include <vector>

#include "media/base/bytes.h"
#include "media/base/scope_exit.h"
#include "media/image/codecs/loaders.h"
#include "media/image/codecs/png_filters.h"
#include "media/image/codecs/png_pixels.h"

namespace varur {
namespace {

using Bytes = std::span<const std::byte>;

// Views into the file, without copies, so the file must outlive them. `data` keeps the order of
// the file, because its pieces together form one zlib stream.
struct Chunks {
  std::optional<Bytes> header;
  std::optional<Bytes> palette;
  std::optional<Bytes> transparency;
  std::vector<Bytes> data;
};

template <typename T>
T ReadBigEndian(ByteReader& reader) {
  // The bytes 00 00 00 0D are read as 0x0D000000 on a little-endian machine and swapped to 13.
  return std::byteswap(reader.Read<T>());
}

// Walks the chunks up to IEND. Each round uses up at least 12 bytes or fails the reader, so the
// loop ends, and a file without IEND gives nothing. Unknown chunks are skipped.
std::optional<Chunks> FindChunks(Bytes file) {
  ByteReader reader(file.subspan(png::kSignatureSize));
  Chunks chunks;
  while (true) {
    const auto length = ReadBigEndian<std::uint32_t>(reader);
    const std::string_view type = AsText(reader.Take(4));
    const Bytes content = reader.Take(length);
    reader.Skip(4);  // The CRC.
    if (reader.Failed() || (type == "IHDR" && chunks.header) || (type == "PLTE" && chunks.palette)) return std::nullopt;
    if (type == "IEND") return chunks;
    if (type == "IHDR") chunks.header = content;
    if (type == "PLTE") chunks.palette = content;
    if (type == "tRNS") chunks.transparency = content;
    if (type == "IDAT") chunks.data.push_back(content);
  }
}

// A chunk that is too short for its colour type is ignored.
void ApplyTransparency(png::Description& description, Bytes chunk) {
  if (description.colorType == png::ColorType::kPalette) return description.SetPaletteAlpha(chunk);
  ByteReader reader(chunk);
  const auto first = ReadBigEndian<std::uint16_t>(reader);
  const auto next = [&] {
    return description.colorType == png::ColorType::kRgb ? ReadBigEndian<std::uint16_t>(reader) : first;
  };
  // Braces evaluate from left to right, so an RGB key is read in file order. A grey key repeats
  // its one value: 00 05 gives {5, 5, 5}.
  const std::array key = {first, next(), next()};
  if (!reader.Failed()) description.key = key;
}

std::optional<png::Description> Describe(const Chunks& chunks) {
  if (!chunks.header || chunks.data.empty()) return std::nullopt;
  ByteReader reader(*chunks.header);
  // These initializers also run in order, which must stay that of the header: width, height, bit
  // depth, colour type.
  png::Description description{.size = {ReadBigEndian<std::int32_t>(reader), ReadBigEndian<std::int32_t>(reader)},
                               .bitDepth = reader.Read<std::uint8_t>(),
                               .colorType = png::ColorType{reader.Read<std::uint8_t>()}};
  constexpr std::string_view kPlainMethods("\0\0\0", 3);  // Compression, filtering and interlacing.
  // Interlaced files are turned away here and left to the libpng loader.
  if (AsText(reader.Take(kPlainMethods.size())) != kPlainMethods) return std::nullopt;
  if (chunks.palette && !description.SetPalette(*chunks.palette)) return std::nullopt;
  if (chunks.transparency) ApplyTransparency(description, *chunks.transparency);
  return description;
}

// The stream must end, and must fill the output exactly.
bool Inflate(std::span<const Bytes> pieces, std::span<std::byte> output) {
  // The cast loses nothing, since DecodeRows has checked that a larger total fits uInt.
  z_stream stream{.next_out = reinterpret_cast<Bytef*>(output.data()), .avail_out = static_cast<uInt>(output.size())};
  if (inflateInit(&stream) != Z_OK) return false;
  const ScopeExit end([&] { inflateEnd(&stream); });
  for (const Bytes piece : pieces) {
    // With no input, inflate can report Z_BUF_ERROR, which would fail a good file.
    if (piece.empty()) continue;
    stream.next_in = reinterpret_cast<const Bytef*>(piece.data());
    stream.avail_in = static_cast<uInt>(piece.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) return stream.avail_out == 0;
    // Input left over after Z_OK means that the output is full before the stream has ended, so the
    // data is longer than the picture.
    if (status != Z_OK || stream.avail_in != 0) return false;
  }
  return false;
}

bool DecodeRows(const png::Description& description, std::span<const Bytes> data, BaseImage& image) {
  // Each row starts with its filter's number, and a row of zeros stands above the first.
  const std::size_t stride = 1 + description.RowBytes();
  // Computed in 64 bits before the range check. Two rows of ten 8-bit RGB pixels have a stride of
  // 31 and need 31 * 3 + 8 = 101 bytes.
  const std::uint64_t total = std::uint64_t{stride} * (image.height + 1) + png::kRowSlack;
  Buffer rows;
  if (!std::in_range<uInt>(total) || !rows.Allocate(static_cast<std::size_t>(total))) return false;
  std::fill_n(rows.begin(), stride, std::byte{});
  if (!Inflate(data, rows.Span().subspan(stride, stride * image.height))) return false;

  // Filters work on whole bytes: 1-bit pixels count as 1 byte, 48-bit pixels as 6.
  const int pixelBytes = std::max(description.BitsPerPixel() / 8, 1);
  for (int y = 0; y < image.height; ++y) {
    const auto row = rows.Span().subspan((y + 1) * stride, stride);
    const auto samples = row.subspan(1);
    // Going back one stride lands on the samples of the row above, past its filter byte. Rows must
    // go from top to bottom, because that row has to be unfiltered already.
    if (!png::UnfilterRow(row[0], samples, samples.data() - stride, pixelBytes)) return false;
    png::ConvertRow(description, samples.data(), image.Row(y));
  }
  return true;
}

}  // namespace

std::optional<BaseImage> PngImageLoaderFast(std::span<const std::byte> file) {
  if (!png::HasSignature(file)) return std::nullopt;
  const auto chunks = FindChunks(file);
  const auto description = chunks.and_then(Describe);
  // A description exists only if the chunks do, so `chunks` can be dereferenced below.
  if (!description) return std::nullopt;
  auto image = png::AllocImage(*description, file.size());
  if (!image || !DecodeRows(*description, chunks->data, *image)) return std::nullopt;
  return image;
}

}  // namespace varur
