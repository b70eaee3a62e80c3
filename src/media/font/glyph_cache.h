// The glyphs that a font has drawn lately. Cells are given away in turn, so the oldest glyph goes first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "media/base/tracked.h"
#include "media/font/memory_cells.h"
#include "media/font/texture_cells.h"

namespace varur {

class GlyphCache : public TrackedObject {
 public:
  // In a texture if drawing is done by a device and the texture can be made, and otherwise in memory. Null, with a log
  // line, on failure. The source must outlive the cache.
  static std::unique_ptr<GlyphCache> Make(GlyphSource& source, const CellDesign& design);
  GlyphCache(GlyphSource& source, const CellDesign& design, std::unique_ptr<GlyphCells> cells);

  // One of the two is null.
  TextureCells* Texture() const { return texture_; }
  MemoryCells* Memory() const { return texture_ ? nullptr : static_cast<MemoryCells*>(cells_.get()); }
  int Capacity() const { return cells_->Count(); }

  // Replaces a texture that has been deleted, and with it every glyph.
  void EnsureTexture();

  // Null when it is not cached. A glyph is good until the next one is rendered.
  const Glyph* Find(Character character) const {
    const int cell = IsPlain(character) ? plainCells_[character.code] : FindExtended(character);
    return cell == kNoCell ? nullptr : &slots_[cell].glyph;
  }

  // The characters are distinct and not cached. Those that the source cannot draw stay so.
  void RenderGlyphsIntoCache(std::span<const Character> characters);

 private:
  static constexpr std::int16_t kNoCell = -1;
  static constexpr std::size_t kPlainCodes = 0x10000;

  struct Slot {
    std::optional<Character> owner;
    Glyph glyph;
  };

  static bool IsPlain(Character character) { return character.code < kPlainCodes && character.selector == 0; }

  [[nodiscard]] bool ReserveCoverage();
  void ResetGlyphCache();
  int FindExtended(Character character) const;
  GlyphFormat PreferredFormat() const;
  Glyph RenderGlyphIntoCell(const SourceGlyph& source, int cell);
  void Release(int cell);
  void Register(Character character, int cell);

  GlyphSource& source_;
  CellDesign design_;
  std::unique_ptr<GlyphCells> cells_;
  TextureCells* texture_;
  Coverage coverage_;

  TrackedVector<Slot> slots_{TrackedAllocator<Slot>()};
  int nextCell_ = 0;
  TrackedVector<std::int16_t> plainCells_{TrackedAllocator<std::int16_t>()};  // by code
  TrackedVector<int> extendedCells_{TrackedAllocator<int>()};                 // of all other characters, oldest first
};

}  // namespace varur
