// What the parts of the font module tell each other about characters, glyphs and where glyphs come from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "media/base/tracked.h"
#include "media/font/font.h"

namespace varur {

// No device has larger textures, and so no font has larger glyphs.
inline constexpr int kMaxCacheSide = 8192;

constexpr bool HasEdge(FontType type) { return (std::to_underlying(type) & 1) != 0; }
constexpr bool IsAntialiased(FontType type) { return (std::to_underlying(type) & 2) != 0; }
constexpr FontType WithEdge(FontType type) { return FontType{std::to_underlying(type) | 1}; }
constexpr FontType WithoutAntialiasing(FontType type) { return FontType{std::to_underlying(type) & ~2}; }

// How many times larger than asked for the glyphs are drawn.
constexpr int FontTypeScale(FontType type) {
  switch (WithEdge(type)) {
    case FontType::kAntialiasingEdge4x4: return 4;
    case FontType::kAntialiasingEdge8x8: return 8;
    case FontType::kAntialiasingEdge16x16: return 16;
    default: return 1;
  }
}

// The smallest rectangle around both. An empty one does not count.
constexpr Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty() || b.Empty()) return a.Empty() ? b : a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

constexpr Rect Shifted(const Rect& r, Point by) {
  return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

struct Character {
  char32_t code = 0;
  char32_t selector = 0;  // the ideographic variation selector that follows it, if one does

  friend constexpr bool operator==(Character, Character) = default;
};

constexpr bool IsSpace(char32_t code) { return code == U' ' || code == U'\u3000'; }

// A glyph ready to be drawn: from a cell of the font's cache, or from a graph of its own.
struct Glyph {
  bool IsImage() const { return cell < 0; }

  Point offset;  // of its pixels from the pen, which runs along the top of the line
  Size size;
  int advance = 0;
  int cell = -1;
  int graph = kNoHandle;
};

enum class GlyphFormat {
  kBits,  // the leftmost pixel in the highest bit
  kNibbles,
  kNonZeroBytes,
  kBytesTo16,
  kBytesTo64,
  kBytesTo255,
};

// A glyph as its source draws it. Every length is in pixels `scale` times finer than the font's.
struct SourceGlyph {
  GlyphFormat format = GlyphFormat::kBits;
  int scale = 1;                         // above 1 only for kBits
  std::span<const std::uint8_t> pixels;  // all of `size`; none for a blank glyph
  Size size;
  int pitch = 0;
  Point offset;
  int advance = 0;
};

class GlyphSource : public TrackedObject {
 public:
  virtual ~GlyphSource() = default;

  // Glyphs are asked for between these two. Batches do not nest.
  virtual bool BeginGlyphRaster() { return true; }
  virtual void EndGlyphRaster() {}

  // A source that has a choice draws in `preferred`. The pixels last until the next call.
  virtual std::optional<SourceGlyph> RasterizeGlyph(Character character, GlyphFormat preferred) = 0;
};

struct KerningPair {
  char32_t first = 0;
  char32_t second = 0;
  int amount = 0;
};

struct FontMetrics {
  int height = 0;
  int heightAdjustment = 0;  // how much of the height is leading, which lines are set without
  int cellWidth = 0;
};

// What a font knows about itself, whichever source it has.
struct Typeface {
  TrackedU16String name{TrackedAllocator<char16_t>()};
  FontStyle style;
  std::optional<CharCodeFormat> code;  // of narrow text; otherwise the current one
  FontMetrics metrics;
  TrackedVector<KerningPair> kerning{
      TrackedAllocator<KerningPair>()};  // of two pairs for the same characters, the first counts
};

}  // namespace varur
