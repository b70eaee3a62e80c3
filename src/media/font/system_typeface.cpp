// Chooses a font of the system for a style, and works out its metrics.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "media/font/system_font.h"
#include "media/font/typeface.h"
#include "media/window/screen_mode.h"
#include "media/window/window.h"

namespace varur {
namespace {

constexpr int kDefaultSize = 16;
constexpr int kDefaultThickness = 6;
constexpr int kDefaultEdgeSize = 1;
constexpr int kWeightPerThickness = 100;
constexpr int kPaletteScreenBits = 8;

constexpr int kCellMargin = 4;
constexpr int kItalicWidthPercent = 135;

using enum CharCodeFormat;
// Indexed by the value of CharSet, so the order of the entries must match it. The first entry sets
// no code.
constexpr std::array<std::optional<CharCodeFormat>, 8> kCharSetCodePages{
    std::nullopt, kShiftJis, kUhc, kBig5, kGb2312, kWindows1252, kIso8859_15, kUtf8};

// A character set within the table is kept and only gives the face its code. Any other is replaced
// by what GetCharSetNumber returns, or by kSystemCharSet if the named family is not listed for
// that.
void SettleCharSet(Typeface& face) {
  CharSet& charSet = face.style.charSet;
  if (const auto index = static_cast<std::size_t>(charSet); index < kCharSetCodePages.size()) {
    face.code = kCharSetCodePages[index];
    return;
  }
  charSet = GetCharSetNumber();
  if (face.name.empty()) return;
  // Asked for a character set that the face lacks, the system would rather give up the face.
  const std::u16string family(std::u16string_view(face.name).substr(face.name.starts_with(u'@') ? 1 : 0));
  // The list leaves out fonts for vertical writing, so the leading @ had to be dropped for the
  // family to be found in it.
  if (std::ranges::count(ListFontFaceMatches(family, charSet), family) == 0) charSet = kSystemCharSet;
}

// What the system is asked for, beyond which it gives its boldest. Too large to be an int, it stays the largest.
int Weight(int thickness) {
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{thickness} * kWeightPerThickness, INT_MAX));
}

// The height to ask for, so that the characters are `height` tall without their leading.
int HeightWithLeading(int height, const SystemFontFacts& facts) {
  // Needs a leading below the height, or the share would not be positive. A font 16 high with a
  // leading of 4 has a share of 0.75, so a wanted height of 16 becomes 21.
  const float share = 1.0f - static_cast<float>(facts.leading) / static_cast<float>(facts.height);
  return static_cast<int>(static_cast<float>(height) / share);
}

// Opens the font once to learn its leading and, if it has a usable one, again at a greater height.
// Only on success does the face receive the name of the font obtained and its metrics.
std::unique_ptr<SystemFont> OpenAtSize(Typeface& face) {
  const FontStyle& style = face.style;
  const int scale = FontTypeScale(style.type);
  SystemFontRequest request{.face = std::u16string(face.name),
                            .height = style.size * scale,
                            .weight = Weight(style.thickness),
                            .italic = style.italic,
                            .charSet = style.charSet,
                            .scale = scale};
  std::unique_ptr<SystemFont> font = CreateGdiFont(request);
  if (!font) return nullptr;
  // A copy, because the font that owns these facts is destroyed when the second one replaces it,
  // and the first height is still needed below.
  const SystemFontFacts first = font->Facts();
  if (first.leading > 0 && first.leading < first.height) {
    request.height = HeightWithLeading(request.height, first);
    font = CreateGdiFont(request);
    if (!font) return nullptr;
  }

  const SystemFontFacts& facts = font->Facts();
  const auto widthPercent = std::int64_t{style.italic ? kItalicWidthPercent : 100};
  // At a scale of 4 with a widest character of 64, upright text gets (1600 + 400) / 100 = 20 and
  // italic text (2160 + 540) / 100 = 27.
  const auto cellWidth = (facts.maxCharWidth * widthPercent / scale + kCellMargin * widthPercent) / 100;
  face.name = facts.face;
  face.metrics = {.height = facts.height / scale + 1,
                  .heightAdjustment = (facts.height - first.height) / scale,
                  .cellWidth = static_cast<int>(cellWidth)};
  return font;
}

// Where the system names a pair twice, it means the later one.
TrackedVector<KerningPair> ReadKerning(const SystemFont& font, int scale) {
  const std::vector<KerningPair> listed = font.KerningPairs();
  TrackedVector<KerningPair> pairs(listed.rbegin(), listed.rend(), TrackedAllocator<KerningPair>());
  // At a scale of 4, an amount of 7 becomes 2 and one of 6 becomes 1.
  for (KerningPair& pair : pairs) pair.amount = (pair.amount + scale / 4) / scale;
  return pairs;
}

}  // namespace

// The type is settled before the edge size, which depends on it: a type without an edge has its
// size forced to 0.
FontStyle WithDefaults(FontStyle style) {
  if (style.size < 0) style.size = kDefaultSize;
  if (style.thickness < 0) style.thickness = kDefaultThickness;
  if (std::to_underlying(style.type) < 0) style.type = FontType::kNormal;
  if (style.edgeSize < 0) style.edgeSize = kDefaultEdgeSize;
  if (!HasEdge(style.type)) style.edgeSize = 0;
  return style;
}

std::optional<OpenedTypeface> OpenSystemTypeface(std::u16string_view name, const FontStyle& style) {
  Typeface face{.name = ToTracked(name), .style = WithDefaults(style)};
  FontType& type = face.style.type;
  if (IsWindowClosingForDisplayChange() || face.style.size > kMaxCacheSide) return std::nullopt;
  if (GetScreenColorBitDepth() == kPaletteScreenBits) type = WithoutAntialiasing(type);
  SettleCharSet(face);

  std::unique_ptr<SystemFont> font = OpenAtSize(face);
  // Such a font cannot be antialiased, so the type falls back to a plain one that keeps its edge,
  // and the font is opened again because the scale follows from the type.
  if (font && !font->Facts().hasOutlines && IsAntialiased(type)) {
    type = HasEdge(type) ? FontType::kEdge : FontType::kNormal;
    font = OpenAtSize(face);
  }
  if (!font) return std::nullopt;
  // Read only now, since the type, and with it the scale of the amounts, may have changed above.
  face.kerning = ReadKerning(*font, FontTypeScale(type));
  return OpenedTypeface{std::move(face), std::move(font)};
}

}  // namespace varur
