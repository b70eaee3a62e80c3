/*
 * Draws a font's characters into a fixed set of equal cells and remembers which character each
 * cell holds. MakeCells decides where the cells live, and RenderGlyphsIntoCache hands them out as
 * a ring: it releases the cell's old owner, writes the new pixels and registers the new owner.
 * Ownership is recorded twice, in the slot and in an index from character to cell, which is a
 * table for plain codes and a list for the rest. Release and Register keep the two in step.
 */
#include "media/font/glyph_cache.h"

#include <algorithm>
#include <new>

#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/graphics/backend.h"
#include "media/window/screen_mode.h"

namespace varur {
namespace {

// They are searched one by one.
constexpr std::size_t kMaxExtendedGlyphs = 1024;

std::unique_ptr<GlyphCells> MakeCells(const CellDesign& design) {
  const DrawState& state = GetDrawState();
  if (!state.backend) return MemoryCells::Make(design);

  // A cell larger than the device's textures leaves the sheet without cells, which is a texture that cannot be made.
  const CellSheet sheet = PlanCellSheet(design, state.device.maxTextureSize, GetScreenSizeOrDefault());
  if (sheet.count > 0) {
    auto cells = TextureCells::Make(design, sheet);
    // Null here gives up altogether, while a texture that cannot be created falls through to the
    // log line and memory cells.
    if (!cells) return nullptr;
    if (RunOnMainThread([&] { return cells->CreateTexture(); })) return cells;
  }
  AddLogTextU16(u"テクスチャ文字キャッシュの作成に失敗しました\n");
  return MemoryCells::Make(design);
}

}  // namespace

std::unique_ptr<GlyphCache> GlyphCache::Make(GlyphSource& source, const CellDesign& design) {
  auto cells = MakeCells(design);
  if (!cells) return nullptr;
  auto cache = std::unique_ptr<GlyphCache>(new GlyphCache(source, design, std::move(cells)));
  if (!cache->ReserveCoverage()) {
    AddLogTextU16(u"フォントの作業用バッファの作成に失敗しました\n");
    return nullptr;
  }
  return cache;
}

// With room for the largest glyph and a margin, so that rendering a glyph never has to allocate.
bool GlyphCache::ReserveCoverage() try {
  const auto side = static_cast<std::size_t>(cells_->Room()) + 4;
  coverage_.bytes.reserve(side * side);
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

GlyphCache::GlyphCache(GlyphSource& source, const CellDesign& design, std::unique_ptr<GlyphCells> cells)
    : source_(source), design_(design), cells_(std::move(cells)), texture_(dynamic_cast<TextureCells*>(cells_.get())) {
  ResetGlyphCache();
}

void GlyphCache::ResetGlyphCache() {
  slots_.assign(Capacity(), {});
  nextCell_ = 0;
  plainCells_.assign(kPlainCodes, kNoCell);
  extendedCells_.clear();
}

void GlyphCache::EnsureTexture() {
  // A new texture holds none of the old pixels, so glyphs still listed as cached would draw from
  // empty cells.
  if (texture_ && !texture_->HasTexture() && texture_->CreateTexture()) ResetGlyphCache();
}

int GlyphCache::FindExtended(Character character) const {
  const auto found = std::ranges::find_if(extendedCells_, [&](int cell) { return slots_[cell].owner == character; });
  return found == extendedCells_.end() ? kNoCell : *found;
}

GlyphFormat GlyphCache::PreferredFormat() const {
  if (!IsAntialiased(design_.type) || FontTypeScale(design_.type) > 1) return GlyphFormat::kBits;
  return cells_->GlyphShading() == Shading::kFine ? GlyphFormat::kBytesTo64 : GlyphFormat::kBytesTo16;
}

void GlyphCache::RenderGlyphsIntoCache(std::span<const Character> characters) {
  if (characters.empty() || !source_.BeginGlyphRaster()) return;
  for (const Character character : characters) {
    const std::optional<SourceGlyph> drawn = source_.RasterizeGlyph(character, PreferredFormat());
    // A character that cannot be drawn uses up no cell, as nextCell_ has not moved yet.
    if (!drawn) continue;
    // Without this the old owner's index entry would still lead here, and Find would return the
    // new glyph for it.
    Release(nextCell_);
    slots_[nextCell_].glyph = RenderGlyphIntoCell(*drawn, nextCell_);
    Register(character, nextCell_);
    nextCell_ = (nextCell_ + 1) % Capacity();
  }
  cells_->Flush();
  source_.EndGlyphRaster();
}

Glyph GlyphCache::RenderGlyphIntoCell(const SourceGlyph& source, int cell) {
  const int growth = 2 * design_.edgeSize;
  Glyph glyph = MeasureGlyph(source);
  glyph.cell = cell;
  glyph.advance += growth;
  if (source.pixels.empty()) return glyph;

  // A font's glyphs need not keep to the metrics that its cells were sized by.
  const int room = cells_->Room() - growth;
  const Size body{std::min(glyph.size.width, room), std::min(glyph.size.height, room)};
  ReadCoverage(source, body, cells_->GlyphShading(), coverage_);
  cells_->Write(cell, coverage_);
  glyph.size = {body.width + growth, body.height + growth};
  return glyph;
}

void GlyphCache::Release(int cell) {
  // Empty for a cell not used yet, or one that Register released early to keep the list short.
  const std::optional<Character> owner = std::exchange(slots_[cell].owner, std::nullopt);
  if (!owner) return;
  if (IsPlain(*owner)) {
    plainCells_[owner->code] = kNoCell;
  } else {
    std::erase(extendedCells_, cell);
  }
}

void GlyphCache::Register(Character character, int cell) {
  slots_[cell].owner = character;
  if (IsPlain(character)) {
    plainCells_[character.code] = static_cast<std::int16_t>(cell);
    return;
  }
  // The list is in order of rendering, so its front is the oldest. That cell then stays without an
  // owner until its turn comes.
  if (extendedCells_.size() == kMaxExtendedGlyphs) Release(extendedCells_.front());
  extendedCells_.push_back(cell);
}

}  // namespace varur
