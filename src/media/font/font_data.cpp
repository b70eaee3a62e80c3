// Reads font-data images: a file header, one LZ block that describes the font and lists its glyphs and kerning pairs,
// and then the glyphs' pixels, each of which may be an LZ block too.
#include <algorithm>
#include <array>
#include <unordered_map>

#include "media/base/bytes.h"
#include "media/font/typeface.h"
#include "media/io/lz.h"

namespace varur {
namespace {

constexpr std::string_view kMagic = "FNTF";
constexpr int kNewestVersion = 1;
constexpr std::size_t kFaceNameUnits = 128;
// What ReadEntry consumes, skipped bytes included. The two must change together, since
// OpenFontData uses this number to check that the whole table is there.
constexpr std::size_t kGlyphEntryBytes = 32;
// Likewise for ReadKerningPair: three fields of 4 bytes and 4 skipped.
constexpr std::size_t kKerningEntryBytes = 16;

struct PixelFormat {
  GlyphFormat format;
  int bits;
  FontType type;
};
// The format number in the file is an index into this array, so the order is part of the file
// format.
constexpr std::array kPixelFormats{PixelFormat{GlyphFormat::kBits, 1, FontType::kNormal},
                                   PixelFormat{GlyphFormat::kNibbles, 4, FontType::kAntialiasing4x4},
                                   PixelFormat{GlyphFormat::kBytesTo255, 8, FontType::kAntialiasing8x8}};

struct FileHeader {
  int version = 0;
  std::size_t pixelOffset = 0;
  std::size_t largestGlyph = 0;
  std::size_t glyphCount = 0;
};

struct FontDataGlyph {
  bool compressed = false;
  Point offset;
  int advance = 0;
  Size size;
  std::size_t pixelOffset = 0;
  int pitch = 0;
};

// Serves ready-made glyphs from memory. ReadEntry fills the table while the font is opened; after
// that RasterizeGlyph looks characters up and expands compressed pixels only when they are asked
// for.
class FontDataGlyphs final : public GlyphSource {
 public:
  FontDataGlyphs(PixelFormat format, Buffer pixels, std::size_t largestGlyph)
      : format_(format), pixels_(std::move(pixels)), largestGlyph_(largestGlyph) {}

  void ReadEntry(ByteReader& reader) {
    // A code listed twice keeps its last entry, because every field is overwritten.
    FontDataGlyph& glyph = glyphs_[reader.Read<std::uint32_t>()];
    glyph.compressed = reader.Read<std::uint8_t>() != 0;
    reader.Skip(1);
    // Braces evaluate their elements from left to right, so x is read before y; function arguments
    // would not promise that order.
    glyph.offset = {reader.Read<std::int16_t>(), reader.Read<std::int16_t>()};
    glyph.advance = reader.Read<std::int16_t>();
    glyph.size = {reader.Read<std::uint16_t>(), reader.Read<std::uint16_t>()};
    glyph.pixelOffset = reader.Read<std::uint32_t>();
    glyph.pitch = reader.Read<std::int32_t>();
    reader.Skip(8);
  }

  std::optional<SourceGlyph> RasterizeGlyph(Character character, GlyphFormat) override {
    const auto found = glyphs_.find(character.code);
    // The table is keyed by code alone, so a character with a variation selector has no glyph
    // here.
    if (character.selector != 0 || found == glyphs_.end()) return std::nullopt;
    const FontDataGlyph& glyph = found->second;
    // A blank glyph is a success that only moves the pen, unlike nullopt. Its pixel offset and
    // pitch are never looked at.
    if (glyph.size.width == 0 || glyph.size.height == 0) return SourceGlyph{.advance = glyph.advance};

    const std::span<const std::byte> pixels = PixelsOf(glyph);
    // Rows are padded to whole bytes: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes.
    const int rowBytes = (glyph.size.width * format_.bits + 7) / 8;
    // This also turns away a negative pitch, which the unsigned arithmetic below would take for a
    // huge one.
    if (glyph.pitch < rowBytes) return std::nullopt;
    // The last row needs only its own bytes, not a full pitch: with pitch 8, 3 rows and 5 bytes a
    // row, 8 * 2 + 5 = 21 bytes suffice. An empty span fails here too, so PixelsOf needs no other
    // way to report an error.
    if (std::uint64_t(glyph.pitch) * (glyph.size.height - 1) + rowBytes > pixels.size()) return std::nullopt;
    return SourceGlyph{.format = format_.format,
                       .pixels = {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size()},
                       .size = glyph.size,
                       .pitch = glyph.pitch,
                       .offset = glyph.offset,
                       .advance = glyph.advance};
  }

 private:
  // None when they are not sound.
  std::span<const std::byte> PixelsOf(const FontDataGlyph& glyph) {
    if (glyph.pixelOffset > pixels_.size()) return {};
    const auto stored = pixels_.Span().subspan(glyph.pixelOffset);
    // The span runs to the end of the pixel block, as the entry does not say how many bytes the
    // glyph takes.
    if (!glyph.compressed) return stored;
    // The decoded size is compared before anything is expanded, so a glyph cannot claim more
    // memory than the header announced.
    if (LzDecodedSize(stored).value_or(0) > largestGlyph_) return {};
    expanded_ = DecompressLz(stored).value_or(Buffer());
    return expanded_.Span();
  }

  PixelFormat format_;
  Buffer pixels_;
  std::size_t largestGlyph_;
  TrackedUnorderedMap<char32_t, FontDataGlyph> glyphs_{TrackedAllocator<FontDataGlyph>()};
  // A member, so that the span handed out outlives the call. The next compressed glyph replaces
  // it.
  Buffer expanded_;
};

std::optional<FileHeader> ReadFileHeader(ByteReader& reader) {
  if (AsText(reader.Take(kMagic.size())) != kMagic) return std::nullopt;
  FileHeader header{.version = reader.Read<std::uint16_t>()};
  reader.Skip(2);
  header.pixelOffset = reader.Read<std::uint32_t>();
  header.largestGlyph = reader.Read<std::uint32_t>();
  header.glyphCount = reader.Read<std::uint32_t>();
  reader.Skip(4);  // How many of the codes are above 0xFFFF.
  // The reads above are checked together here. On success the reader stands right behind the
  // header, where OpenFontData expects the LZ block to begin.
  if (reader.Failed() || header.version > kNewestVersion) return std::nullopt;
  return header;
}

Typeface ReadTypeface(ByteReader& reader) {
  Typeface face;
  for (std::size_t i = 0; i < kFaceNameUnits; ++i) face.name += reader.Read<char16_t>();
  // The name field has a fixed length and may lack a terminator. In that case find returns npos,
  // and the minimum keeps all 128 units.
  face.name.resize(std::min(face.name.find(u'\0'), kFaceNameUnits));
  face.style.thickness = reader.Read<std::uint16_t>();
  face.style.size = reader.Read<std::uint16_t>();
  face.metrics.height = reader.Read<std::uint16_t>();
  face.metrics.heightAdjustment = reader.Read<std::int16_t>();
  face.style.italic = reader.Read<std::uint8_t>() != 0;
  reader.Skip(1);
  face.metrics.cellWidth = reader.Read<std::uint16_t>();
  face.style.charSet = CharSet{reader.Read<std::uint16_t>()};
  // A code without a unit size is left unset, and FontHandle::Code then falls back on the current
  // code.
  if (const CharCodeFormat code{reader.Read<std::uint16_t>()}; GetCodeUnitSize(code) > 0) face.code = code;
  reader.Skip(4);  // The ascent, which the glyphs' offsets already allow for.
  return face;
}

std::size_t ReadKerningCount(ByteReader& reader, int version) {
  // Version 0 has no kerning fields at all, so nothing may be consumed for it.
  if (version == 0) return 0;
  const std::size_t count = reader.Read<std::uint32_t>();
  reader.Skip(40);
  return count;
}

KerningPair ReadKerningPair(ByteReader& reader) {
  const KerningPair pair{reader.Read<char32_t>(), reader.Read<char32_t>(), reader.Read<std::int32_t>()};
  reader.Skip(4);
  return pair;
}

}  // namespace

std::optional<OpenedTypeface> OpenFontData(std::span<const std::byte> image, int edgeSize) {
  ByteReader file(image);
  const std::optional<FileHeader> header = ReadFileHeader(file);
  if (!header || header->pixelOffset > image.size()) return std::nullopt;
  const std::optional<Buffer> description = DecompressLz(image.subspan(file.Position()));
  Buffer pixels;
  if (!description || !pixels.Assign(image.subspan(header->pixelOffset))) return std::nullopt;

  ByteReader reader(*description);
  Typeface face = ReadTypeface(reader);
  const std::size_t kerningCount = ReadKerningCount(reader, header->version);
  const std::size_t formatNumber = reader.Read<std::uint8_t>();
  reader.Skip(67);
  // Both counts come from the file. Widened to 64 bits the sum cannot overflow, and checking it
  // once lets the loops below read without checks. For example, 2 glyphs and 3 pairs need 64 + 48
  // = 112 bytes.
  const std::uint64_t tableBytes =
      std::uint64_t{header->glyphCount} * kGlyphEntryBytes + std::uint64_t{kerningCount} * kKerningEntryBytes;
  if (reader.Failed() || formatNumber >= kPixelFormats.size() || tableBytes > reader.Remaining()) return std::nullopt;

  const PixelFormat format = kPixelFormats[formatNumber];
  face.style.edgeSize = std::max(edgeSize, 0);
  // An edge size above 0 sets the edge bit, turning kAntialiasing4x4 (18) into
  // kAntialiasingEdge4x4 (19).
  face.style.type = edgeSize > 0 ? WithEdge(format.type) : format.type;
  auto glyphs = std::unique_ptr<FontDataGlyphs>(new FontDataGlyphs(format, std::move(pixels), header->largestGlyph));
  for (std::size_t i = 0; i < header->glyphCount; ++i) glyphs->ReadEntry(reader);
  for (std::size_t i = 0; i < kerningCount; ++i) face.kerning.push_back(ReadKerningPair(reader));
  OpenedTypeface opened{std::move(face), std::move(glyphs), TypefaceOrigin::kFontData};
  // The original image stays with the font, because RestoreAllFonts opens it anew from these
  // bytes.
  if (!opened.dataImage.Assign(image)) return std::nullopt;
  return opened;
}

}  // namespace varur
