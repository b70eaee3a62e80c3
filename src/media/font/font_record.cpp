/*
 * Turns an opened typeface into a usable font and finds its glyphs and kerning. Setup comes first:
 * it enlarges the metrics for the edge, sorts the kerning pairs for binary search and builds the
 * cache on top of the glyph source. Lookups then try the image glyphs before the cache and render
 * what neither has.
 */
#include "media/font/font_record.h"

#include <algorithm>

#include "media/base/log.h"

namespace varur {
namespace {

constexpr std::size_t kMaxImageGlyphs = 256;
constexpr int kCellAlignment = 8;

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// A cell is square, and has room for at least one pixel of a glyph.
FontMetrics WithRoomForEdge(FontMetrics metrics, int edgeSize) {
  // With height 17, cell width 16 and edge 1, the height becomes 19 and then 20, and the width 18
  // and then 24, provided the border asks for no more. The cell is then 24 wide.
  metrics.height = RoundUp(metrics.height + 2 * edgeSize, 2);
  const int width = RoundUp(std::max(metrics.cellWidth, 1 + TextureCells::kBorder) + 2 * edgeSize, kCellAlignment);
  metrics.cellWidth = std::max(width, metrics.height);
  return metrics;
}

std::pair<char32_t, char32_t> KerningKey(const KerningPair& pair) { return {pair.first, pair.second}; }

}  // namespace

bool FontHandle::Setup(OpenedTypeface opened, int cellCount) {
  face_ = std::move(opened.face);
  source_ = std::move(opened.source);
  origin_ = opened.origin;
  dataImage_ = std::move(opened.dataImage);
  // The limit keeps the sums in WithRoomForEdge from overflowing. An edge that large fails the
  // next test anyway.
  face_.metrics = WithRoomForEdge(face_.metrics, std::min(face_.style.edgeSize, kMaxCacheSide));
  if (face_.metrics.cellWidth > kMaxCacheSide) return false;
  // Stability matters: of two pairs for the same characters the first stays in front, and
  // lower_bound finds that one.
  std::ranges::stable_sort(face_.kerning, {}, KerningKey);
  cache_ = GlyphCache::Make(*source_, {face_.metrics.cellWidth, face_.style.type, face_.style.edgeSize, cellCount});
  return cache_ != nullptr;
}

// deletedFlag is not among these, so a font made again starts without one.
FontHandle::Settings FontHandle::KeptSettings() const { return {spacing, lineSpacing, codeOverride, imageGlyphs_}; }

void FontHandle::ApplySettings(Settings settings) {
  spacing = settings.spacing;
  lineSpacing = settings.lineSpacing;
  codeOverride = settings.codeOverride;
  imageGlyphs_ = std::move(settings.imageGlyphs);
}

bool FontHandle::OnDelete() {
  if (deletedFlag) *deletedFlag = true;
  return true;
}

int FontHandle::FindKerning(char32_t first, char32_t second) const {
  const std::pair key{first, second};
  const auto found = std::ranges::lower_bound(face_.kerning, key, {}, KerningKey);
  return found != face_.kerning.end() && KerningKey(*found) == key ? found->amount : 0;
}

void FontHandle::CacheStringGlyphs(std::span<const Character> text) {
  std::vector<Character> missing;
  for (const Character character : text) {
    if (character.code == U'\n' || FindReady(character) || std::ranges::count(missing, character) != 0) continue;
    missing.push_back(character);
    // A batch never exceeds what the cache can hold. Characters left over are rendered later, one
    // by one, through FindGlyph.
    if (std::ssize(missing) == cache_->Capacity()) break;
  }
  cache_->RenderGlyphsIntoCache(missing);
}

const Glyph* FontHandle::RenderOne(Character character) {
  cache_->RenderGlyphsIntoCache({&character, 1});
  const Glyph* const glyph = cache_->Find(character);
  if (!glyph) AddLogTextU16(u"テキストキャッシュの追加に失敗しました\n");
  return glyph;
}

bool FontHandle::AddImageGlyph(char32_t code, const Glyph& glyph) {
  // Removing the old image first lets a full font still replace one of its 256.
  std::erase_if(imageGlyphs_, [&](const ImageGlyph& image) { return image.character.code == code; });
  if (imageGlyphs_.size() == kMaxImageGlyphs) return false;
  imageGlyphs_.push_back({{code}, glyph});
  return true;
}

}  // namespace varur
