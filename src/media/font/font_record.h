// What lies behind a font handle.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "media/base/handle_table.h"
#include "media/base/tracked.h"
#include "media/font/glyph_cache.h"
#include "media/font/typeface.h"

namespace varur {

class FontHandle : public HandleObject {
 public:
  // The rest may be used only after this has succeeded. `cellCount` is as for SetFontCacheCharCount.
  [[nodiscard]] bool Setup(OpenedTypeface opened, int cellCount);

  // Its metrics include the edge.
  const Typeface& Face() const { return face_; }
  GlyphCache& Cache() { return *cache_; }

  CharCodeFormat Code() const { return codeOverride.value_or(face_.code.value_or(CurrentCharCode())); }
  int LineHeight() const { return face_.metrics.height - face_.metrics.heightAdjustment; }
  int Kerning(char32_t first, char32_t second) const { return face_.kerning.empty() ? 0 : FindKerning(first, second); }

  // Renders in one batch what the cache lacks, as far as it has room.
  void CacheStringGlyphs(std::span<const Character> text);

  // Renders the glyph if need be; null when that fails. It is good until the next call.
  const Glyph* FindGlyph(Character character) {
    const Glyph* const glyph = FindReady(character);
    return glyph ? glyph : RenderOne(character);
  }

  [[nodiscard]] bool AddImageGlyph(char32_t code, const Glyph& glyph);
  bool HasImageGlyphs() const { return !imageGlyphs_.empty(); }

  TypefaceOrigin Origin() const { return origin_; }
  // Empty unless the font was read from a font-data image.
  std::span<const std::byte> DataImage() const { return dataImage_.Span(); }

  struct ImageGlyph {
    Character character;
    Glyph glyph;
  };

  // What the caller set on the font, beside what it was made from.
  struct Settings {
    int spacing = 0;
    std::optional<int> lineSpacing;
    std::optional<CharCodeFormat> codeOverride;
    TrackedVector<ImageGlyph> imageGlyphs{TrackedAllocator<ImageGlyph>()};
  };
  Settings KeptSettings() const;
  void ApplySettings(Settings settings);

  int spacing = 0;
  std::optional<int> lineSpacing;
  std::optional<CharCodeFormat> codeOverride;
  bool* deletedFlag = nullptr;

 private:
  bool OnDelete() override;
  int FindKerning(char32_t first, char32_t second) const;
  const Glyph* RenderOne(Character character);

  const Glyph* FindReady(Character character) const {
    for (const ImageGlyph& image : imageGlyphs_) {
      if (image.character == character) return &image.glyph;
    }
    return cache_->Find(character);
  }

  Typeface face_;
  std::unique_ptr<GlyphSource> source_;
  std::unique_ptr<GlyphCache> cache_;
  TrackedVector<ImageGlyph> imageGlyphs_{TrackedAllocator<ImageGlyph>()};
  TypefaceOrigin origin_ = TypefaceOrigin::kSystem;
  Buffer dataImage_;
};

// Null for anything but a live font or kDefaultFont. Completes a pending load.
FontHandle* GetFontHandleObject(int font);

}  // namespace varur
