/*
 * Measures a glyph's source and turns its pixels into coverage levels. MeasureGlyph converts the
 * metrics to font pixels, and ReadCoverage then takes a size no larger than that result. Sources
 * with a scale above 1 are read as packed bits, whatever format they name, and counted block by
 * block; the rest are converted pixel by pixel by format. Both ways write through Fill, which
 * records the full value and caps the levels at it.
 */
#include "media/font/coverage.h"

#include <algorithm>
#include <bit>

namespace varur {
namespace {

// The scale is a power of two.
int FloorDivide(int value, int scale) { return value >> std::countr_zero(static_cast<unsigned>(scale)); }
int CeilDivide(int value, int scale) { return FloorDivide(value + scale - 1, scale); }

// The sampling grid is tied to the top of the line, so that all glyphs meet the baseline alike.
int RowsAboveSource(const SourceGlyph& source) { return source.offset.y & (source.scale - 1); }

const std::uint8_t* SourceRow(const SourceGlyph& source, int y) {
  return &source.pixels[static_cast<std::size_t>(y) * source.pitch];
}

// The left pixel of a pair sits in the high four bits.
int Nibble(const std::uint8_t* row, int x) { return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF; }

void Fill(Coverage& coverage, FullCoverage full, auto levelAt) {
  coverage.full = full;
  for (int y = 0; y < coverage.size.height; ++y) {
    std::uint8_t* const row = coverage.Row(y);
    for (int x = 0; x < coverage.size.width; ++x) {
      row[x] = static_cast<std::uint8_t>(std::min<int>(levelAt(x, y), std::to_underlying(full)));
    }
  }
}

// The source's pixels inside one pixel of the font.
int CountBlock(const SourceGlyph& source, int x, int y) {
  const int scale = source.scale;
  // With scale 4 and offset.y 6, two blank rows lie above the source, so row 0 of the font starts
  // at source row -2 and counts only rows 0 and 1.
  const int top = y * scale - RowsAboveSource(source);
  // At scale 16 a block spans two bytes of a row. The cap keeps the last block inside the row when
  // the width is no multiple of the scale.
  const int endByte = std::min((x + 1) * scale / 8, (source.size.width + 7) / 8);
  int count = 0;
  for (int v = std::max(top, 0); v < std::min(top + scale, source.size.height); ++v) {
    const std::uint8_t* const row = SourceRow(source, v);
    if (scale == 4) {
      count += std::popcount(static_cast<unsigned>(Nibble(row, x)));
    } else {
      for (int byte = x * scale / 8; byte < endByte; ++byte) count += std::popcount(row[byte]);
    }
  }
  return count;
}

void SampleDown(const SourceGlyph& source, Shading shading, Coverage& coverage) {
  const int area = source.scale * source.scale;
  const FullCoverage fine = area > 64 ? FullCoverage::k255 : FullCoverage::k64;
  // A full block at scale 16 counts 256, which Fill caps at 255; at scale 4 a count of 16 becomes
  // 64.
  const int steps = shading == Shading::kFine ? std::max(area, 64) : 16;
  Fill(coverage, shading == Shading::kFine ? fine : FullCoverage::k16,
       [&](int x, int y) { return CountBlock(source, x, y) * steps / area; });
}

}  // namespace

Glyph MeasureGlyph(const SourceGlyph& source) {
  const int scale = source.scale;
  // Rounds up only from three quarters of a pixel: at scale 4, 7 becomes 2 but 6 becomes 1.
  const int advance = FloorDivide(source.advance + scale / 4, scale);
  if (source.pixels.empty()) return {.advance = advance};
  return {
      .offset = {FloorDivide(source.offset.x + scale / 4, scale), FloorDivide(source.offset.y, scale)},
      .size = {CeilDivide(source.size.width, scale), CeilDivide(source.size.height + RowsAboveSource(source), scale)},
      .advance = advance};
}

void ReadCoverage(const SourceGlyph& source, Size size, Shading shading, Coverage& coverage) {
  using enum FullCoverage;
  coverage.Reset(size);
  if (source.scale > 1) return SampleDown(source, shading, coverage);

  const bool fine = shading == Shading::kFine;
  const auto bit = [&](int x, int y) { return SourceRow(source, y)[x / 8] >> (7 - x % 8) & 1; };
  const auto nibble = [&](int x, int y) { return Nibble(SourceRow(source, y), x); };
  const auto byte = [&](int x, int y) { return SourceRow(source, y)[x]; };
  switch (source.format) {
    case GlyphFormat::kBits: return Fill(coverage, k1, bit);
    case GlyphFormat::kNonZeroBytes: return Fill(coverage, k1, byte);
    case GlyphFormat::kBytesTo16: return Fill(coverage, k16, byte);
    case GlyphFormat::kNibbles:
      if (fine) return Fill(coverage, k64, [&](int x, int y) { return nibble(x, y) * 64 / 15; });
      // Moves 1 to 15 up to 2 to 16, so that a full pixel reaches 16 and an empty one stays 0.
      return Fill(coverage, k16, [&](int x, int y) { return nibble(x, y) == 0 ? 0 : nibble(x, y) + 1; });
    case GlyphFormat::kBytesTo64:
      if (fine) return Fill(coverage, k64, byte);
      return Fill(coverage, k16, [&](int x, int y) { return byte(x, y) / 4; });
    case GlyphFormat::kBytesTo255:
      if (fine) return Fill(coverage, k255, byte);
      return Fill(coverage, k16, [&](int x, int y) { return byte(x, y) * 16 / 255; });
  }
}

}  // namespace varur
