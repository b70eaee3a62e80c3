/*
 * Encodes a font as a 24-byte header, a compressed description and the glyphs' pixels. The
 * description holds the metrics, one entry for each glyph and then the kerning pairs. It grows
 * side by side with the pixels, because an entry needs the offset at which its glyph will start.
 * The header comes last in the making, as it states sizes known only then.
 */
#include "support/font_data/font_data.h"

#include <algorithm>

#include "media/base/bytes.h"
#include "support/archive_packer/encoders.h"

namespace test {

using namespace varur;

namespace {

constexpr std::size_t kFileHeaderBytes = 24;

// The first row decides. The others must be at least as long, since PackPixels reads this many
// marks from each.
int Width(const DataGlyph& glyph) { return glyph.rows.empty() ? 0 : static_cast<int>(glyph.rows[0].size()); }
// Rows are rounded up to whole bytes: 9 pixels of 1 bit take 2.
int Pitch(const DataGlyph& glyph, int bits) { return (Width(glyph) * bits + 7) / 8; }

std::vector<std::byte> PackPixels(const DataGlyph& glyph, int bits) {
  std::vector<std::byte> bytes(glyph.rows.size() * Pitch(glyph, bits));
  for (std::size_t y = 0; y < glyph.rows.size(); ++y) {
    for (int x = 0; x < Width(glyph); ++x) {
      const char mark = glyph.rows[y][x];
      const int digit = mark == '.' ? 0 : mark == '#' ? 15 : std::stoi(std::string(1, mark), nullptr, 16);
      // Scales 0 to 15 to the range of the depth, rounding down. Digit 8 becomes 136 in 8 bits and
      // stays 8 in 4, but in 1 bit only 15 gives a set pixel.
      const int level = digit * ((1 << bits) - 1) / 15;
      // The leftmost pixel takes the highest bits. In 1 bit, pixel 9 goes to byte 1 with a shift
      // of 6.
      bytes[y * Pitch(glyph, bits) + x * bits / 8] |= std::byte(level << (8 - bits - x * bits % 8));
    }
  }
  return bytes;
}

// Pads to a position that counts from the start of the file header.
void PadTo(ByteWriter& description, std::size_t position) {
  // The position must not lie before what is already written, as the unsigned subtraction would
  // wrap around.
  description.Pad(position - kFileHeaderBytes - description.Position());
}

void WriteMetrics(ByteWriter& out, const FontData& font) {
  out.Append(Utf16Bytes(u"Test"));
  PadTo(out, 280);
  const auto [height, heightAdjustment, cellWidth] = font.metrics;
  const int noCodePage = 0xFFFF;
  for (const int field : {4, height, height, heightAdjustment, int{font.italic}, cellWidth, 1, noCodePage}) {
    out.Write<std::uint16_t>(field);
  }
  PadTo(out, 300);
  if (font.version > 0) {
    out.Write<std::uint32_t>(font.kerning.size());
    PadTo(out, 344);
  }
  out.Write<std::uint8_t>(font.bitsPerPixel / 4);
  PadTo(out, font.version > 0 ? 412 : 368);
}

void WriteEntry(ByteWriter& out, const DataGlyph& glyph, int bits, std::size_t pixelOffset) {
  out.Write<std::uint32_t>(glyph.code);
  for (const int field : {int{glyph.compressed}, glyph.offset.x, glyph.offset.y, glyph.advance, Width(glyph)}) {
    out.Write<std::int16_t>(field);
  }
  out.Write<std::uint16_t>(glyph.rows.size());
  out.Write<std::uint32_t>(pixelOffset);
  out.Write<std::uint32_t>(Pitch(glyph, bits));
  out.Pad(8);
}

}  // namespace

std::vector<std::byte> EncodeFontData(const FontData& font) {
  ByteWriter description;
  ByteWriter pixels;
  std::size_t largestGlyph = 0;
  WriteMetrics(description, font);
  for (const DataGlyph& glyph : font.glyphs) {
    // Taken before the pixels are appended, so this is where the glyph starts, counted from the
    // first glyph's pixels.
    WriteEntry(description, glyph, font.bitsPerPixel, pixels.Position());
    const std::vector<std::byte> packed = PackPixels(glyph, font.bitsPerPixel);
    // Counts the size before compression, whichever way the glyph is stored.
    largestGlyph = std::max(largestGlyph, packed.size());
    pixels.Append(glyph.compressed ? EncodeLz(packed) : packed);
  }
  for (const auto& [first, second, amount] : font.kerning) {
    // The casts give the list a single type. A negative amount keeps its bits, so -1 is written as
    // 0xFFFFFFFF.
    for (const std::uint32_t field : {first, second, char32_t(amount), U'\0'}) description.Write<std::uint32_t>(field);
  }

  const std::vector<std::byte> block = EncodeLz(description.Bytes());
  ByteWriter file;
  file.Append("FNTF");
  file.Write<std::uint32_t>(font.version);
  file.Write<std::uint32_t>(kFileHeaderBytes + block.size());
  file.Write<std::uint32_t>(largestGlyph);
  file.Write<std::uint32_t>(font.glyphs.size());
  file.Write<std::uint32_t>(std::ranges::count_if(font.glyphs, [](const DataGlyph& g) { return g.code > 0xFFFF; }));
  file.Append(block);
  file.Append(pixels.Bytes());
  return file.Release();
}

}  // namespace test
