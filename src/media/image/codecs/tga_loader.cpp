// Reads Truevision TGA files. They have no signature, so every field has to be plausible.
#include <algorithm>
#include <array>

#include "media/base/bytes.h"
#include "media/image/codecs/loaders.h"
#include "media/image/image_operations.h"

namespace varur {
namespace {

using namespace std::string_view_literals;

// The run-length types are the plain ones plus 8. A byte that matches none of these is rejected by
// FormatOf.
enum class ImageType : std::uint8_t { kMapped = 1, kTrueColor = 2, kMappedRuns = 9, kTrueColorRuns = 10 };

constexpr int kMaxSide = 32768;
constexpr int kMapCapacity = 256;
constexpr std::size_t kLongestPacket = 128;
constexpr std::uint8_t kRepeatBit = 0x80;
constexpr std::uint8_t kRightToLeftBit = 0x10;
constexpr std::uint8_t kTopDownBit = 0x20;

struct Header {
  std::uint8_t idLength;
  std::uint8_t mapType;
  ImageType type;
  std::uint16_t mapStart;
  std::uint16_t mapLength;
  std::uint8_t mapEntryBits;
  Point origin;
  Size size;
  std::uint8_t pixelBits;
  std::uint8_t descriptor;

  bool IsMapped() const { return type == ImageType::kMapped || type == ImageType::kMappedRuns; }
  bool HasRuns() const { return type == ImageType::kMappedRuns || type == ImageType::kTrueColorRuns; }
  // Rounds up, so the 15-bit entries of an unused map are skipped as 2 bytes each.
  std::size_t MapEntryBytes() const { return (mapEntryBits + 7) / 8; }
  std::size_t StoredPixelBytes() const { return IsMapped() ? 1 : pixelBits / 8; }
};

Header ReadHeader(ByteReader& reader) {
  const auto byte = [&] { return reader.Read<std::uint8_t>(); };
  const auto word = [&] { return reader.Read<std::uint16_t>(); };
  // Initializers run in the order written, and each one reads from the file. Reordering the fields
  // would therefore misread the header.
  return {.idLength = byte(),
          .mapType = byte(),
          .type = ImageType{byte()},
          .mapStart = word(),
          .mapLength = word(),
          .mapEntryBits = byte(),
          .origin = {word(), word()},
          .size = {word(), word()},
          .pixelBits = byte(),
          .descriptor = byte()};
}

// Null when the header is not that of an image which we read.
const ColorFormat* FormatOf(const Header& header) {
  if (!header.IsMapped() && !header.HasRuns() && header.type != ImageType::kTrueColor) return nullptr;
  if (header.origin != Point{} || header.size.width > kMaxSide || header.size.height > kMaxSide) return nullptr;
  // Keeps the copy into PixelSink's map in bounds: a start of 250 allows 6 entries. The sum is an
  // int and cannot wrap.
  if (header.IsMapped() && header.mapStart + header.mapLength > kMapCapacity) return nullptr;
  // A mapped image takes the format of its map entries, since the indices are replaced by colours
  // while loading.
  switch (header.IsMapped() ? header.mapEntryBits : header.pixelBits) {
    case 16: return &kFormatX1R5G5B5;
    case 24: return &kFormatRGB24;
    case 32: return &kFormatARGB32;
    default: return nullptr;
  }
}

constexpr std::size_t kFooterSize = 26;

// A footer counts only when it names no extension area.
bool HasFooter(std::span<const std::byte> file) {
  if (file.size() < kFooterSize) return false;
  ByteReader footer(file.last(kFooterSize));
  // The text is a string_view literal because its closing zero byte belongs to the signature; a
  // plain literal would end before it.
  return footer.Read<std::uint32_t>() == 0 && AsText(file).ends_with("TRUEVISION-XFILE.\0"sv);
}

// Where the packets of a run-length image end. A colour-mapped image is held to the same rule as a true-colour one,
// since without a footer its last 26 bytes are packets too.
std::size_t EndOfPackets(std::span<const std::byte> file) {
  return HasFooter(file) ? file.size() - kFooterSize : file.size();
}

// Fills the image in file order, looking indices up in the colour map.
class PixelSink {
 public:
  PixelSink(const Header& header, std::span<const std::byte> map, BaseImage& image)
      : mapped_(header.IsMapped()), pixelBytes_(image.format.bytesPerPixel), unfilled_(image.storage) {
    // Entries keep their file index: with 3-byte entries, a map that starts at 16 is copied to
    // byte 48. Indices outside the stored range find zeros.
    if (mapped_) std::ranges::copy(map, map_.begin() + header.mapStart * pixelBytes_);
  }

  // Counts correctly only when rows have no padding, which is why the image is allocated with
  // RowPadding::kNone.
  std::size_t PixelsLeft() const { return unfilled_.size() / pixelBytes_; }

  // Takes whole pixels, or one byte per pixel for a mapped image. Nothing here checks for room, so
  // callers must not pass more than PixelsLeft.
  void Put(std::span<const std::byte> stored) {
    if (!mapped_) return Append(stored);
    for (const std::byte index : stored)
      Append(std::span(map_).subspan(static_cast<int>(index) * pixelBytes_, pixelBytes_));
  }

 private:
  void Append(std::span<const std::byte> pixels) {
    std::ranges::copy(pixels, unfilled_.begin());
    unfilled_ = unfilled_.subspan(pixels.size());
  }

  bool mapped_;
  std::size_t pixelBytes_;
  std::span<std::byte> unfilled_;
  std::array<std::byte, kMapCapacity * 4> map_{};
};

// Stops where the packets end; pixels that they do not reach stay 0.
void DecodePackets(ByteReader& reader, std::size_t storedBytes, PixelSink& sink) {
  while (sink.PixelsLeft() != 0 && reader.Remaining() != 0) {
    const auto packet = reader.Read<std::uint8_t>();
    // The low 7 bits hold the count less one: 0x84 repeats a pixel 5 times. A packet that runs
    // past the end of the image is cut to what is left.
    const std::size_t count = std::min<std::size_t>((packet & ~kRepeatBit) + 1, sink.PixelsLeft());
    if (packet & kRepeatBit) {
      const auto pixel = reader.Take(storedBytes);
      for (std::size_t i = 0; i < count && !pixel.empty(); ++i) sink.Put(pixel);
    } else {
      // Only whole pixels are passed on: with 10 bytes left and 3 per pixel, a packet of 5 yields
      // 3 pixels, and decoding ends.
      const std::size_t whole = std::min(count, reader.Remaining() / storedBytes);
      sink.Put(reader.Take(whole * storedBytes));
      if (whole < count) return;
    }
  }
}

}  // namespace

std::optional<BaseImage> TgaImageLoader(std::span<const std::byte> file) {
  ByteReader reader(file);
  const Header header = ReadHeader(reader);
  const ColorFormat* format = FormatOf(header);
  if (!format) return std::nullopt;
  reader.Skip(header.idLength);
  // A true-colour file may carry a map as well. It has to be taken too, or the pixels would be
  // read from the wrong place.
  const auto map =
      reader.Take(header.IsMapped() || header.mapType == 1 ? header.mapLength * header.MapEntryBytes() : 0);

  const auto pixelCount = static_cast<std::size_t>(header.size.width) * header.size.height;
  // A plain pixel takes at least one byte, and a packet covers at most 128 pixels, so 1024 x 1024
  // in runs needs at least 8192 bytes. This precedes the allocation, which the header alone could
  // otherwise make large.
  if (pixelCount / (header.HasRuns() ? kLongestPacket : 1) > reader.Remaining()) return std::nullopt;
  auto image = AllocBaseImage(header.size, *format, RowPadding::kNone);
  if (!image) return std::nullopt;

  PixelSink sink(header, map, *image);
  if (header.HasRuns()) {
    // DecodePackets may stop early, and the pixels that it leaves must be 0.
    std::ranges::fill(image->storage, std::byte{});
    // A separate reader ends the packets before the footer, and packets that break off do not
    // count as a failure of the main reader. The max keeps the end from falling before the current
    // position when the footer overlaps the header or map.
    ByteReader packets(file.subspan(0, std::max(reader.Position(), EndOfPackets(file))));
    packets.Seek(reader.Position());
    DecodePackets(packets, header.StoredPixelBytes(), sink);
  } else {
    sink.Put(reader.Take(pixelCount * header.StoredPixelBytes()));
  }
  if (reader.Failed()) return std::nullopt;

  if (header.descriptor & kRightToLeftBit) MirrorBaseImageX(*image);
  // Rows are stored from the bottom up unless the bit is set, so the flip is the usual case.
  if (!(header.descriptor & kTopDownBit)) FlipBaseImageY(*image);
  return image;
}

}  // namespace varur
