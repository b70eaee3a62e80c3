/*
 * Keeps glyphs as one byte a pixel, a mark or a pair of levels rather than a colour, so that a
 * change of text colour needs a new table and no new rendering. Write stores the bytes, Ink builds
 * the table from byte to pixel, and InkedPixels keeps a second copy of the cells already put
 * through that table. A number joins the three: Ink raises it when the colours change, InkedPixels
 * notes it for the cell it converts, and Write sets the cell's note back to 0. Ink must therefore
 * be called before InkedPixels, with the colours wanted.
 */
#include "media/font/memory_cells.h"

#include <algorithm>

#include "media/base/bytes.h"
#include "media/base/log.h"

namespace varur {
namespace {

constexpr int kUsualCachePixels = 0x50000;
constexpr int kFewestCells = 20;
// A cache of more pixels than four usual ones draws from its table alone.
constexpr std::size_t kMostInkedBytes = std::size_t{4} * kUsualCachePixels * sizeof(std::uint32_t);

// A two-level cell holds these. An antialiased one has the body's level in the low four bits, the edge's in the high.
constexpr int kBodyMark = 1;
constexpr int kEdgeMark = 2;
constexpr int kFullLevel = 15;

int CellCount(const CellDesign& design) {
  // A side of 32 gives 327680 / 1024 = 320 cells; a side of 200 gives 8, raised to 20. The side
  // must not be 0. A wanted count may go below 20, but not above kMaxGlyphCells.
  const int usual = std::max(kUsualCachePixels / (design.side * design.side), kFewestCells);
  return std::min(design.wantedCount > 0 ? design.wantedCount : usual, kMaxGlyphCells);
}

// `share` is the text's, out of 256.
std::uint32_t MixColors(const InkColors& colors, int share) {
  const ColorFormat& format = MemImgColorFormat({colors.format});
  std::uint32_t mixed = 0;
  for (const ChannelField& field : {format.red, format.green, format.blue}) {
    const int text = static_cast<int>(field.Extract(colors.text));
    const int edge = static_cast<int>(field.Extract(colors.edge));
    // With text 200, edge 100 and a share of 128 the field becomes 150. A share from 0 to 256
    // keeps the result between the two, so it cannot spill into the next field.
    mixed |= static_cast<std::uint32_t>(edge + ((text - edge) * share >> 8)) << field.shift;
  }
  return mixed;
}

std::uint32_t WithAlpha(const InkColors& colors, std::uint32_t color, int alpha) {
  const int alphaShift = colors.format == MemImgFormat::kXrgb8888 ? 24 : 16;
  // The colour must come with its alpha bits clear, since alpha is only ORed in.
  return color | std::uint32_t(alpha) << alphaShift;
}

std::uint32_t AntialiasedPixel(const InkColors& colors, bool withEdge, int body, int edge) {
  const auto pixel = [&](std::uint32_t color, int alpha) { return WithAlpha(colors, color, alpha); };
  if (!withEdge) return pixel(colors.text, 16 * body);
  if (body == 0) return pixel(colors.edge, 16 * edge);
  if (body == kFullLevel) return pixel(colors.text, 255);
  // The body lies over the edge, which shows through where the body is not full. Body 8 and edge
  // 15 give 128 + 15 * 7 = 233, of which the text's part is 128, a share of 8 * 4096 / 233 = 140
  // out of 256.
  const int alpha = 16 * body + edge * (kFullLevel - body);
  return pixel(MixColors(colors, body * 4096 / alpha), alpha);
}

}  // namespace

std::unique_ptr<MemoryCells> MemoryCells::Make(const CellDesign& design) {
  const int count = CellCount(design);
  const std::uint64_t bytes = std::uint64_t(design.side) * design.side * count;
  TrackedBuffer<std::uint8_t> pixels;
  if (bytes > kMaxImageBytes || !pixels.Allocate(static_cast<std::size_t>(bytes))) {
    AddLogTextU16(u"フォントのキャッシュ用メモリの確保に失敗しました in CreateFontByName");
    return nullptr;
  }
  return std::unique_ptr<MemoryCells>(new MemoryCells(design, count, std::move(pixels)));
}

MemoryCells::MemoryCells(const CellDesign& design, int count, TrackedBuffer<std::uint8_t> pixels)
    : design_(design),
      count_(count),
      pixels_(std::move(pixels)),
      stamp_(design.edgeSize, EdgeStamp::Neighbours::kFour) {}

void MemoryCells::Write(int cell, const Coverage& glyph) {
  const bool antialiased = IsAntialiased(design_.type);
  // Table numbers start above 0, so this makes InkedPixels convert the cell again.
  if (!inkedBy_.empty()) inkedBy_[cell] = 0;
  const auto row = [&](int y) { return pixels_.data() + CellBytes() * cell + y * design_.side; };
  // A two-level glyph, as a bitmap font draws, covers its pixels fully, as it does in a texture.
  const int toLevel = antialiased && glyph.full == FullCoverage::k1 ? kFullLevel + 1 : 1;

  stamp_.Grow(glyph, edge_,
              [&](int old, int level) { return antialiased ? std::max(old, (level * toLevel - 1) << 4) : kEdgeMark; });
  // The edge goes in first because the body is laid over it: in the other order this copy would
  // wipe the body out. Bytes outside the edge's box are left as they were.
  for (int y = 0; y < edge_.size.height; ++y) std::copy_n(edge_.Row(y), edge_.size.width, row(y));

  for (int y = 0; y < glyph.size.height; ++y) {
    std::uint8_t* const body = row(y + design_.edgeSize) + design_.edgeSize;
    for (int x = 0; x < glyph.size.width; ++x) {
      const int level = glyph.Row(y)[x] * toLevel;
      // Levels run from 1 to 16 and are stored as 0 to 15, to fit four bits. The OR keeps the
      // edge's level in the high bits, while a two-level body mark replaces the edge mark.
      if (level != 0) body[x] = static_cast<std::uint8_t>(antialiased ? body[x] | (level - 1) : kBodyMark);
    }
  }
}

const InkTable& MemoryCells::Ink(const InkColors& colors) {
  // Keeping the number as well as the table lets cells already converted be used again.
  if (inkColors_ == colors) return ink_;
  inkColors_ = colors;
  ++inkNumber_;
  if (!IsAntialiased(design_.type)) {
    // Without alpha this must differ from both colours, as it marks what is transparent: text 0
    // and edge 1 make it 2.
    ink_[0] = 0;
    while (!colors.alpha && (ink_[0] == colors.text || ink_[0] == colors.edge)) ++ink_[0];
    const int covered = colors.alpha ? 255 : 0;
    ink_[kBodyMark] = WithAlpha(colors, colors.text, covered);
    ink_[kEdgeMark] = WithAlpha(colors, colors.edge, covered);
    return ink_;
  }
  const bool withEdge = HasEdge(design_.type);
  // Byte 0 is left out and stays 0, which is clear. Byte 0x93 means body 3 and edge 9.
  for (int byte = 1; byte <= (withEdge ? 0xFF : kFullLevel); ++byte) {
    ink_[byte] = AntialiasedPixel(colors, withEdge, byte & 0xF, byte >> 4);
  }
  return ink_;
}

const std::byte* MemoryCells::InkedPixels(int cell) {
  constexpr std::size_t kPixelBytes = sizeof(std::uint32_t);
  if (inkedBy_.empty()) {
    const std::size_t bytes = CellBytes() * kPixelBytes * static_cast<std::size_t>(count_);
    if (inkedRefused_) return nullptr;
    if (bytes > kMostInkedBytes || !inked_.Allocate(bytes) ||
        !inkedBy_.AllocateZeroed(static_cast<std::size_t>(count_))) {
      inked_.Reset();
      // Remembered, so that later calls return at once instead of trying the allocation for each
      // glyph drawn.
      inkedRefused_ = true;
      return nullptr;
    }
  }
  std::byte* const inked = inked_.data() + CellBytes() * kPixelBytes * static_cast<std::size_t>(cell);
  // Only the latest table counts: going from one colour to another and back gives a third number,
  // and the cell is converted again.
  if (inkedBy_[cell] != inkNumber_) {
    const std::uint8_t* const source = Pixels(cell);
    for (std::size_t i = 0; i < CellBytes(); ++i) StoreLittleEndian(inked + i * kPixelBytes, ink_[source[i]]);
    inkedBy_[cell] = inkNumber_;
  }
  return inked;
}

}  // namespace varur
