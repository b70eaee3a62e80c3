/*
 * Draws one character of the font selected into a GDI context and describes the result as a
 * SourceGlyph. OutlineRasterizer asks GetGlyphOutlineW twice, first for the size and then for the
 * pixels, and keeps them in a buffer that it reuses. TextOutRasterizer writes the text into a DIB
 * and hands out the DIB's own memory, which works only after SelectInto has prepared the same
 * context. Either way the glyph's pixels belong to the rasterizer and are overwritten by its next
 * Rasterize. HasOutlines tells which way suits a font.
 */
#include "media/font/win/gdi_glyphs.h"

#include <usp10.h>

#include <algorithm>
#include <array>

#include "media/base/log.h"
#include "media/base/scope_exit.h"
#include "media/base/win/wide.h"
#include "media/text/unicode.h"

namespace varur {
namespace {

constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
constexpr int kMaxShapedGlyphs = 22;

// Rows of both kinds of bitmap are padded to 4 bytes: 5 becomes 8 / 4 * 4 = 8, and 8 stays 8.
constexpr int PaddedToWords(int bytes) { return (bytes + 3) / 4 * 4; }

// Four units are enough for the longest case, a surrogate pair followed by a selector that is
// itself a pair.
std::u16string TextOf(Character character) {
  std::array<char16_t, 4> units;
  std::size_t count = unicode::WriteUtf16(character.code, units.data());
  if (character.selector != 0) count += unicode::WriteUtf16(character.selector, &units[count]);
  return {units.data(), count};
}

std::optional<UINT> VariantGlyphIndex(HDC dc, const std::u16string& text) {
  SCRIPT_CACHE cache = nullptr;
  // ScriptShape allocates the cache, so it has to be released on every way out.
  const ScopeExit freeCache([&] { ScriptFreeCache(&cache); });
  constexpr int kMaxItems = 4;  // The selector may count as a script of its own.
  // ScriptItemize closes its list with an item that marks the end, and the extra element leaves
  // room for it.
  std::array<SCRIPT_ITEM, kMaxItems + 1> items;
  std::array<WORD, kMaxShapedGlyphs> glyphs;
  std::array<WORD, kMaxShapedGlyphs> clusters;
  std::array<SCRIPT_VISATTR, kMaxShapedGlyphs> attributes;
  const int length = static_cast<int>(text.size());
  int count = 0;
  // The whole text is shaped with the analysis of the first item, so a selector that was split off
  // as an item of its own still reaches its base character. `count` is first the number of items
  // and then the number of glyphs.
  if (SUCCEEDED(ScriptItemize(AsWide(text), length, kMaxItems, nullptr, nullptr, items.data(), &count)) &&
      SUCCEEDED(ScriptShape(dc, &cache, AsWide(text), length, kMaxShapedGlyphs, &items[0].a, glyphs.data(),
                            clusters.data(), attributes.data(), &count)) &&
      count > 0) {
    return glyphs[0];
  }
  AddLogTextU16(u"Win32API ScriptShape による異体字のグリフインデックスの取得に失敗しました\n");
  return std::nullopt;
}

std::optional<UINT> PairedGlyphIndex(HDC dc, const std::u16string& text) {
  std::array<WCHAR, 2> glyphs{};
  GCP_RESULTSW results{.lStructSize = sizeof results, .lpGlyphs = glyphs.data(), .nGlyphs = glyphs.size()};
  // A pair of units may come back as one glyph or two; the first is taken.
  if (GetCharacterPlacementW(dc, AsWide(text), static_cast<int>(text.size()), 0, &results, GCP_GLYPHSHAPE) != 0) {
    return glyphs[0];
  }
  AddLogTextU16(u"Win32API GetCharacterPlacement が失敗しました\n");
  return std::nullopt;
}

// What GetGlyphOutline is to be asked for. It takes no character beyond 16 bits.
struct OutlineQuery {
  UINT glyph;
  UINT format;
};

std::optional<OutlineQuery> QueryFor(HDC dc, Character character, GlyphFormat wanted) {
  const UINT format = wanted == GlyphFormat::kBytesTo64   ? GGO_GRAY8_BITMAP
                      : wanted == GlyphFormat::kBytesTo16 ? GGO_GRAY4_BITMAP
                                                          : GGO_BITMAP;
  // A 16-bit character without a selector is asked for by its code, so U+3042 goes as 0x3042. The
  // rest need a glyph index and the flag that says so, and a selector decides the way of finding
  // it even when the character is a pair.
  if (character.code < unicode::kFirstPaired && character.selector == 0) return OutlineQuery{character.code, format};
  const auto index = (character.selector != 0 ? VariantGlyphIndex : PairedGlyphIndex)(dc, TextOf(character));
  return index ? std::optional(OutlineQuery{*index, format | GGO_GLYPH_INDEX}) : std::nullopt;
}

// Without room for the pixels, it only says how many bytes they take.
std::optional<DWORD> ReadOutline(HDC dc, OutlineQuery query, GLYPHMETRICS& metrics, std::span<std::uint8_t> pixels) {
  // An empty span passes a size of 0, which makes GDI return the number of bytes needed. The
  // metrics are filled in by either kind of call.
  const DWORD size = GetGlyphOutlineW(dc, query.glyph, query.format, &metrics, static_cast<DWORD>(pixels.size()),
                                      pixels.data(), &kIdentity);
  if (size != GDI_ERROR) return size;
  AddLogTextU16(u"Win32API GetGlyphOutline が失敗しました\n");
  return std::nullopt;
}

}  // namespace

bool HasOutlines(HDC dc) {
  GLYPHMETRICS metrics;
  // A space may need 0 bytes, which is still a success, so the comparison is with GDI_ERROR and
  // not with 0.
  return GetGlyphOutlineW(dc, L' ', GGO_BITMAP, &metrics, 0, nullptr, &kIdentity) != GDI_ERROR;
}

std::optional<SourceGlyph> OutlineRasterizer::Rasterize(HDC dc, Character character, GlyphFormat format, int ascent) {
  GLYPHMETRICS metrics{};
  const std::optional<OutlineQuery> query = QueryFor(dc, character, format);
  const std::optional<DWORD> size = query ? ReadOutline(dc, *query, metrics, {}) : std::nullopt;
  if (!size) return std::nullopt;
  const int width = static_cast<int>(metrics.gmBlackBoxX);
  // Blank characters carry nothing but their advance. Leaving here also keeps a width of 0, and
  // with it a pitch of 0, out of the division below.
  if (*size == 0 || width <= 0 || IsSpace(character.code)) return SourceGlyph{.advance = metrics.gmCellIncX};

  // The buffer only grows, so it may be longer than this glyph; `pixels` covers just the part in
  // use.
  if (pixels_.size() < *size && !pixels_.Allocate(*size)) {
    AddLogTextU16(u"アンチエイリアス文字取得用バッファの確保に失敗しました");
    return std::nullopt;
  }
  const std::span pixels = pixels_.Span().first(*size);
  // Clears what an earlier glyph left in the reused buffer.
  std::ranges::fill(pixels, 0);
  if (!ReadOutline(dc, *query, metrics, pixels)) return std::nullopt;

  // A width of 10 takes 2 bytes as bits, padded to 4, and 10 as bytes, padded to 12.
  const int pitch = PaddedToWords(format == GlyphFormat::kBits ? (width + 7) / 8 : width);
  // The height follows from the bytes received: 144 bytes at a pitch of 12 are 12 rows. GDI
  // measures the origin up from the baseline, so with an ascent of 14 and an origin of 11 the
  // glyph starts 3 rows below the top.
  return SourceGlyph{.format = format,
                     .pixels = pixels,
                     .size = {width, static_cast<int>(*size / pitch)},
                     .pitch = pitch,
                     .offset = {metrics.gmptGlyphOrigin.x, ascent - metrics.gmptGlyphOrigin.y},
                     .advance = metrics.gmCellIncX};
}

// The negative height puts the top row first in memory, the order in which SourceGlyph is given
// its rows.
std::optional<TextOutRasterizer> TextOutRasterizer::CreateGlyphDib(HDC dc, Size size) {
  // Index 0 is black and no other is, so the background is the only zero.
  struct {
    BITMAPINFOHEADER header;
    std::array<RGBQUAD, 256> colors;
  } info{{.biSize = sizeof(BITMAPINFOHEADER),
          .biWidth = size.width,
          .biHeight = -size.height,
          .biPlanes = 1,
          .biBitCount = 8}};
  // The loop counts colours and not levels, because a BYTE never gets past 255.
  for (BYTE level = 0; RGBQUAD & color : info.colors) {
    color = {level, level, level, 0};
    ++level;
  }

  void* pixels = nullptr;
  TextOutRasterizer made;
  made.bitmap_.reset(CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0));
  if (!made.bitmap_) {
    AddLogTextU16(u"フォントキャッシュ用の DIB の作成に失敗しました in CFont");
    return std::nullopt;
  }
  // The memory belongs to the bitmap, so the pointer is good for as long as bitmap_ lives.
  made.pixels_ = static_cast<const std::uint8_t*>(pixels);
  made.size_ = size;
  return made;
}

// White text on black gives the non-zero bytes that Rasterize promises. With an opaque background
// each TextOutW also clears the cell of its own text, so remains of a wider character lie outside
// the extent that is reported.
void TextOutRasterizer::SelectInto(HDC dc) const {
  SelectObject(dc, bitmap_.get());
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
}

SourceGlyph TextOutRasterizer::Rasterize(HDC dc, Character character) const {
  const std::u16string text = TextOf(character);
  SIZE extent{};
  GetTextExtentPoint32W(dc, AsWide(text), static_cast<int>(text.size()), &extent);
  TextOutW(dc, 0, 0, AsWide(text), static_cast<int>(text.size()));
  // GDI may hold drawing calls back, and the DIB's memory must not be read before they are carried
  // out.
  GdiFlush();
  const int pitch = PaddedToWords(size_.width);
  // The size is cut to the bitmap but the advance is not: an extent of 44 in a bitmap 40 wide
  // gives 40 columns and an advance of 44.
  return {.format = GlyphFormat::kNonZeroBytes,
          .pixels = {pixels_, static_cast<std::size_t>(pitch) * size_.height},
          .size = {std::clamp<int>(extent.cx, 0, size_.width), std::clamp<int>(extent.cy, 0, size_.height)},
          .pitch = pitch,
          .advance = extent.cx};
}

}  // namespace varur
