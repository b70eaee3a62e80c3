/*
 * Keeps glyphs in a grid of square cells, held both as an image in memory and as a texture of the
 * same layout. A sheet size is planned first, then the image is allocated, and the texture is
 * created separately. Writing a glyph changes only the image and widens a dirty rectangle;
 * flushing sends that rectangle to the texture, so it has to come before the new glyphs are drawn.
 * Types with an edge use a sheet twice as wide, with body and edge in matching cells of two
 * layers.
 */
#include "media/font/texture_cells.h"

#include <algorithm>

#include "media/base/bytes.h"
#include "media/base/log.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_transfer.h"
#include "media/image/image_operations.h"

namespace varur {
namespace {

constexpr int kSmallestSheetSide = 8;
constexpr int kScreenPercent = 85;
constexpr int kFewestCells = 10;
constexpr Rgba kClearWhite{255, 255, 255, 0};

// Full coverage maps to exactly 255. If full were 16, level 8 would give 127 and level 16 would
// give 255; level 0 is returned early because the formula would make it -1.
int AlphaOf(int level, FullCoverage full) {
  if (level == 0 || full == FullCoverage::k255) return level;
  return level * 256 / std::to_underlying(full) - 1;
}

// Each stamp covers its share of what the earlier ones have left.
int RaiseEdge(int old, int level, FullCoverage full) {
  // With k255 the divisor is 256, so level 255 on an untouched pixel gives 254. With the other
  // kinds a full level reaches full coverage in one stamp.
  const int steps = full == FullCoverage::k255 ? 256 : std::to_underlying(full);
  return old + (std::to_underlying(full) - old) * level / steps;
}

}  // namespace

// Doubles one side at a time, the width first when both are equal, until there are enough cells or
// neither side may grow. For 10 wanted cells of side 20, 64 x 64 holds only 9, so the sheet
// becomes 128 x 64 with 18. An edged type may use only half the texture's width, as the edge layer
// doubles it later.
CellSheet PlanCellSheet(const CellDesign& design, int maxTextureSize, Size screen) {
  const Size limit{std::min(HasEdge(design.type) ? maxTextureSize / 2 : maxTextureSize, kMaxCacheSide),
                   std::min(maxTextureSize, kMaxCacheSide)};
  Size size{kSmallestSheetSide, kSmallestSheetSide};
  const auto count = [&] { return (size.width / design.side) * (size.height / design.side); };
  const auto wantsMore = [&] {
    if (design.wantedCount > 0) return count() < design.wantedCount;
    const auto screenful = std::int64_t{screen.width} * screen.height * kScreenPercent / 100;
    // Without a wanted count, the sheet must both cover the share of the screen and hold the
    // fewest cells.
    return size.width * size.height < screenful || count() < kFewestCells;
  };

  while (count() < kMaxGlyphCells && wantsMore()) {
    const bool canWiden = size.width < limit.width;
    const bool canHeighten = size.height < limit.height;
    if (!canWiden && !canHeighten) break;
    (canHeighten && (!canWiden || size.height < size.width) ? size.height : size.width) *= 2;
  }
  return {size, std::min(count(), kMaxGlyphCells)};
}

std::unique_ptr<TextureCells> TextureCells::Make(const CellDesign& design, const CellSheet& sheet) {
  const bool antialiased = IsAntialiased(design.type);
  const Size size{sheet.size.width * (HasEdge(design.type) ? 2 : 1), sheet.size.height};
  auto image = AllocBaseImage(size, GetTextureColorFormatFor(antialiased, !antialiased, antialiased, false));
  if (!image) {
    AddLogTextU16(u"文字キャッシュ基本イメージ用のメモリの確保に失敗しました\n");
    return nullptr;
  }
  PaintBaseImage(*image, kClearWhite);
  return std::unique_ptr<TextureCells>(new TextureCells(design, sheet, std::move(*image)));
}

TextureCells::TextureCells(const CellDesign& design, const CellSheet& sheet, BaseImage image)
    : design_(design),
      sheet_(sheet),
      image_(std::move(image)),
      stamp_(design.edgeSize, EdgeStamp::Neighbours::kEight) {}

TextureCells::~TextureCells() { DeleteTexture(); }

// The edge view is derived from the texture, so it goes first.
void TextureCells::DeleteTexture() {
  DeleteHandleObject(edgeView_);
  DeleteHandleObject(texture_);
}

// Replaces any earlier texture and sends no pixels to the new one; that is left to Flush.
bool TextureCells::CreateTexture() {
  DeleteTexture();
  const bool antialiased = IsAntialiased(design_.type);
  GraphCreateSettings settings = ResetGraphCreateSettings(antialiased ? 32 : 16, antialiased, !antialiased);
  settings.keep = settings.updatedOften = settings.singleTexture = true;
  texture_ = CreateBlankGraphWithSettings(settings, image_.Extent());
  if (texture_ < 0) return false;
  SetHandleResetTarget(texture_, &texture_);
  // The texture may differ in size from the image, and coordinates must be fractions of the
  // texture's real size.
  textureSize_ = ToFloat(QueryGraphTextureSize(texture_).value_or(image_.Extent()));

  if (HasEdge(design_.type)) {
    edgeView_ = DeriveGraphFromRect(Rect::At(LayerOrigin(Layer::kEdge), sheet_.size), texture_);
    SetHandleResetTarget(edgeView_, &edgeView_);
  }
  return HasTexture();
}

// Cells are numbered down each column, then across. In a sheet 64 high with cells of side 20, a
// column holds 3, so cell 7 lies at (40, 20).
Rect TextureCells::CellRect(int cell) const {
  const int side = design_.side;
  const int perColumn = sheet_.size.height / side;
  return Rect::At({cell / perColumn * side, cell % perColumn * side}, {side, side});
}

Rect TextureCells::Source(const Glyph& glyph) const {
  return Rect::At(CellRect(glyph.cell).Origin() + Point{kBorder, kBorder}, glyph.size);
}

RectF TextureCells::TextureCoordinates(const Rect& source, Layer layer) const {
  const RectF pixels = ToFloat(Shifted(source, LayerOrigin(layer)));
  const auto [width, height] = textureSize_;
  return {pixels.left / width, pixels.top / height, pixels.right / width, pixels.bottom / height};
}

// Writes white pixels whose alpha alone carries the glyph. The alpha is cut to the bits the format
// has: with a single bit, 127 becomes 0 and 128 becomes 1.
void TextureCells::Paint(Point at, Size size, FullCoverage full, auto levelAt) {
  const ColorFormat& format = image_.format;
  for (int y = 0; y < size.height; ++y) {
    std::byte* target = image_.Row(at.y + y) + at.x * format.bytesPerPixel;
    for (int x = 0; x < size.width; ++x, target += format.bytesPerPixel) {
      const auto alpha = static_cast<std::uint32_t>(AlphaOf(levelAt(x, y), full) >> (8 - format.alpha.width));
      const std::uint32_t pixel = format.ColorMask() | alpha << format.alpha.shift;
      if (format.bytesPerPixel == sizeof pixel) {
        StoreLittleEndian(target, pixel);
      } else {
        StoreLittleEndian(target, static_cast<std::uint16_t>(pixel));
      }
    }
  }
}

// The edge is grown from the glyph into a larger buffer, and the body is set in by the edge size,
// so both layers have the same extent and line up when drawn over each other.
void TextureCells::WriteWithEdge(const Rect& cell, const Coverage& glyph) {
  const Rect edgeCell = Shifted(cell, LayerOrigin(Layer::kEdge));
  ZeroBaseImageRect(image_, cell);
  ZeroBaseImageRect(image_, edgeCell);
  stamp_.Grow(glyph, edge_, [full = glyph.full](int old, int level) { return RaiseEdge(old, level, full); });

  const Rect body = Rect::At({design_.edgeSize, design_.edgeSize}, glyph.size);
  const auto bodyAt = [&](int x, int y) {
    // Pixels in the margin around the body lie outside the glyph's coverage and must not be read
    // from it.
    return body.Contains(Point{x, y}) ? glyph.Row(y - body.top)[x - body.left] : 0;
  };
  // The edge would show through translucent text. The finest glyphs keep it all the same.
  const auto edgeAt = [&](int x, int y) {
    const bool hidden = glyph.full != FullCoverage::k255 && bodyAt(x, y) == std::to_underlying(glyph.full);
    return hidden ? 0 : edge_.Row(y)[x];
  };
  Paint(cell.Origin() + Point{kBorder, kBorder}, edge_.size, glyph.full, bodyAt);
  Paint(edgeCell.Origin() + Point{kBorder, kBorder}, edge_.size, glyph.full, edgeAt);
}

void TextureCells::Write(int cell, const Coverage& glyph) {
  const Rect rect = CellRect(cell);
  if (HasEdge(design_.type)) {
    WriteWithEdge(rect, glyph);
  } else {
    // The whole cell is cleared first, since a larger glyph may have been there and the new one
    // paints only its own size.
    PaintBaseImageRect(image_, rect, kClearWhite);
    Paint(rect.Origin() + Point{kBorder, kBorder}, glyph.size, glyph.full,
          [&](int x, int y) { return glyph.Row(y)[x]; });
  }
  // One rectangle spans all the cells written since the last flush, including untouched ones
  // between them. It is kept in body coordinates, even for a type with an edge.
  dirty_ = Union(dirty_, rect);
}

void TextureCells::Flush() {
  if (dirty_.Empty()) return;
  // Glyphs that wait in the batch may be in the very cells that have been given away.
  FlushDrawBatch();
  // The dirty rectangle is shifted to each layer in turn, and lies at the same place in image and
  // texture.
  const auto upload = [&](Layer layer) {
    const Rect rect = Shifted(dirty_, LayerOrigin(layer));
    TransferBaseImageRectToGraph(texture_, image_, nullptr, rect, rect.Origin(), false);
  };
  upload(Layer::kBody);
  if (HasEdge(design_.type)) upload(Layer::kEdge);
  dirty_ = {};
}

}  // namespace varur
