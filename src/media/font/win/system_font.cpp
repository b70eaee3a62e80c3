/*
 * Wraps a GDI font as a SystemFont and lists the faces that match a family. CreateGdiFont takes
 * the first description that GDI accepts, and ReadFacts must then succeed before the font is
 * handed out, since it measures the font and settles whether glyphs come from outlines or from
 * text written into a bitmap. Glyphs are read between BeginGlyphRaster and EndGlyphRaster, which
 * keep one context for the whole run, while ReadFacts and KerningPairs open one of their own.
 */
#include "media/font/system_font.h"

#include <algorithm>

#include "media/base/log.h"
#include "media/base/win/wide.h"
#include "media/font/win/gdi_glyphs.h"

namespace varur {
namespace {

constexpr std::u16string_view kFallbackFace = u"ＭＳ ゴシック";

// A longer name is cut to 31 units, so that the zero that ends it stays in place.
LOGFONTW Describe(std::u16string_view face, BYTE charSet) {
  LOGFONTW description{.lfCharSet = charSet};
  std::ranges::copy(face.substr(0, LF_FACESIZE - 1), description.lfFaceName);
  return description;
}

GdiObject<HFONT> CreateFirstPossible(const SystemFontRequest& request) {
  struct Attempt {
    std::u16string_view face;
    BYTE charSet;
    bool italic;
  };
  const auto& [face, height, weight, italic, charSet, scale] = request;
  const Attempt named[]{
      {face, GdiCharSet(charSet), italic}, {face, DEFAULT_CHARSET, italic}, {face, SHIFTJIS_CHARSET, italic}};
  const Attempt unnamed[]{{kFallbackFace, GdiCharSet(charSet), italic},
                          {kFallbackFace, DEFAULT_CHARSET, false},
                          {u"", DEFAULT_CHARSET, false}};

  // Both lists must have the same length, as the conditional can only choose between arrays of one
  // type.
  for (const Attempt& attempt : face.empty() ? unnamed : named) {
    LOGFONTW description = Describe(attempt.face, attempt.charSet);
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfItalic = attempt.italic;
    // With GDI's smoothing off, TextOutW sets a pixel fully or not at all. Grey levels come from
    // the format asked of GetGlyphOutlineW.
    description.lfQuality = NONANTIALIASED_QUALITY;
    description.lfPitchAndFamily = FIXED_PITCH;
    // GDI puts a similar font in the place of a face it does not have, so a missing face does not
    // lead to the next attempt; only a failed call does.
    if (GdiObject<HFONT> font{CreateFontIndirectW(&description)}) return font;
  }
  AddLogTextU16(face.empty() ? u"フォントの作成に失敗しました\n" : u"指定のフォントの作成に失敗しました\n");
  return nullptr;
}

// A context belongs to the thread that made it, so a font keeps none between uses.
MemoryDc ContextWith(HFONT font) {
  MemoryDc dc(CreateCompatibleDC(nullptr));
  // The context does not own the font, which has to outlive it. On failure the context is deleted
  // here and the caller gets null.
  return dc && SelectObject(dc.get(), font) ? std::move(dc) : nullptr;
}

class GdiFont final : public SystemFont {
 public:
  GdiFont(GdiObject<HFONT> font, int scale) : font_(std::move(font)), scale_(scale) {}

  [[nodiscard]] bool ReadFacts() {
    const MemoryDc dc = ContextWith(font_.get());
    TEXTMETRICW metrics;
    if (!dc || !GetTextMetricsW(dc.get(), &metrics)) {
      AddLogTextU16(u"デバイスコンテキストの取得に失敗しました\n");
      return false;
    }
    LOGFONTW description{};
    // This returns the description the font was made with, so the face in the facts is the name
    // asked for, even where GDI draws with a substitute.
    GetObjectW(font_.get(), sizeof description, &description);
    ascent_ = metrics.tmAscent;
    facts_ = {.face = FromWide(description.lfFaceName),
              .height = metrics.tmHeight,
              .leading = metrics.tmInternalLeading + metrics.tmExternalLeading,
              .maxCharWidth = metrics.tmMaxCharWidth,
              .hasOutlines = HasOutlines(dc.get())};
    if (facts_.hasOutlines) return true;
    // A largest width of 16 and a height of 16 give a bitmap of 32 by 16. Text that is wider still
    // is cut by TextOutRasterizer::Rasterize.
    textOut_ = TextOutRasterizer::CreateGlyphDib(dc.get(), {facts_.maxCharWidth + facts_.height, facts_.height});
    return textOut_.has_value();
  }

  const SystemFontFacts& Facts() const override { return facts_; }

  std::vector<KerningPair> KerningPairs() const override {
    const MemoryDc dc = ContextWith(font_.get());
    // Called without a buffer, GetKerningPairsW returns the number of pairs. Without a context the
    // list is empty, just as for a font that has no kerning.
    std::vector<KERNINGPAIR> listed(dc ? GetKerningPairsW(dc.get(), 0, nullptr) : 0);
    // The second resize keeps the pairs that were really written.
    if (!listed.empty()) listed.resize(GetKerningPairsW(dc.get(), static_cast<DWORD>(listed.size()), listed.data()));
    std::vector<KerningPair> pairs;
    pairs.reserve(listed.size());
    for (const KERNINGPAIR& pair : listed) pairs.push_back({pair.wFirst, pair.wSecond, pair.iKernAmount});
    return pairs;
  }

  bool BeginGlyphRaster() override {
    batch_ = ContextWith(font_.get());
    if (!batch_) AddLogTextU16(u"テキストキャッシュサーフェスのデバイスコンテキストの取得に失敗しました");
    // A new context has no bitmap of ours, so the DIB and its colours are selected again for each
    // run.
    if (batch_ && textOut_) textOut_->SelectInto(batch_.get());
    return batch_ != nullptr;
  }

  void EndGlyphRaster() override { batch_.reset(); }

  std::optional<SourceGlyph> RasterizeGlyph(Character character, GlyphFormat preferred) override {
    // Needs the context of BeginGlyphRaster. A font without outlines ignores the preferred format
    // and does not take on scale_.
    if (textOut_) return textOut_->Rasterize(batch_.get(), character);
    std::optional<SourceGlyph> glyph = outlines_.Rasterize(batch_.get(), character, preferred, ascent_);
    if (glyph) glyph->scale = scale_;
    return glyph;
  }

 private:
  GdiObject<HFONT> font_;
  int scale_;
  int ascent_ = 0;
  SystemFontFacts facts_;
  OutlineRasterizer outlines_;
  std::optional<TextOutRasterizer> textOut_;
  // Declared last, and so destroyed first, before the bitmap and the font that are selected into
  // it.
  MemoryDc batch_;
};

int CALLBACK MatchFaceNameProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM context) {
  auto& names = *reinterpret_cast<std::vector<std::u16string>*>(context);
  // EnumFontFamiliesExW passes the longer structure that begins with the LOGFONTW, which is what
  // makes the cast possible.
  const auto& fullName = reinterpret_cast<const ENUMLOGFONTEXW*>(font)->elfFullName;
  const std::u16string name(fullName, std::ranges::find(fullName, L'\0'));
  // Names with @ are the variants for vertical writing. The same name can come once for each
  // character set, so it is looked up before it is added.
  if (!name.starts_with(u'@') && std::ranges::count(names, name) == 0) names.push_back(name);
  return TRUE;
}

}  // namespace

std::unique_ptr<SystemFont> CreateGdiFont(const SystemFontRequest& request) {
  GdiObject<HFONT> handle = CreateFirstPossible(request);
  if (!handle) return nullptr;
  auto font = std::unique_ptr<GdiFont>(new GdiFont(std::move(handle), request.scale));
  return font->ReadFacts() ? std::move(font) : nullptr;
}

std::vector<std::u16string> ListFontFaceMatches(std::u16string_view family, CharSet charSet) {
  std::vector<std::u16string> names;
  // An empty family lists the faces of all families, and DEFAULT_CHARSET does not narrow the
  // search.
  LOGFONTW wanted = Describe(family, GdiCharSet(charSet));
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, MatchFaceNameProc, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(nullptr, screen);
  return names;
}

}  // namespace varur
