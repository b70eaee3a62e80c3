/*
 * Draws each glyph as a solid block, so that text can be laid out and rasterized with metrics that
 * follow from simple arithmetic. CreateGdiFont notes the request and hands out a BlockFont, which
 * takes its facts from the shared BlockFontSystem when it is built. A test therefore sets
 * leadingPercent and hasOutlines before the font is created, whereas kerning is looked up at the
 * time of the call.
 */
#include <algorithm>
#include <mutex>

#include "support/native/font/block_font.h"

test::BlockFontSystem& test::BlockFonts() {
  static BlockFontSystem system;
  return system;
}

namespace varur {
namespace {

// Beyond this many codes glyphs are still drawn but no longer noted, which bounds the record.
constexpr std::size_t kMaxRecordedCodes = 10'000;

// Codes below 0x100 and the half-width katakana get half the advance of the others.
bool IsHalfWidth(char32_t code) { return code < 0x100 || (code >= 0xFF61 && code <= 0xFF9F); }

class BlockFont final : public SystemFont {
 public:
  explicit BlockFont(const SystemFontRequest& request)
      : scale_(request.scale),
        facts_{.face = request.face.empty() ? u"ＭＳ ゴシック" : request.face,
               .height = request.height,
               .leading = request.height * test::BlockFonts().leadingPercent / 100,
               .maxCharWidth = request.height,
               .hasOutlines = test::BlockFonts().hasOutlines} {}

  const SystemFontFacts& Facts() const override { return facts_; }
  std::vector<KerningPair> KerningPairs() const override { return test::BlockFonts().kerning; }

  bool BeginGlyphRaster() override {
    ++test::BlockFonts().batches;
    return true;
  }

  std::optional<SourceGlyph> RasterizeGlyph(Character character, GlyphFormat preferred) override {
    if (std::u32string& codes = test::BlockFonts().rasterized; codes.size() < kMaxRecordedCodes)
      codes += character.code;
    // As GDI writes them out, the glyphs of a face without outlines come at the font's own size, unsampled.
    const int scale = facts_.hasOutlines ? scale_ : 1;
    // The height already includes the scale. With height 44, leading 4 and scale 2, size is 20; a
    // half-width glyph then has advance 10, a bitmap of 16 by 36 and a final advance of 20.
    const int size = (facts_.height - facts_.leading) / scale;
    const int advance = IsHalfWidth(character.code) ? size / 2 : size;
    SourceGlyph glyph{.format = facts_.hasOutlines ? preferred : GlyphFormat::kNonZeroBytes,
                      .scale = scale,
                      .size = {(advance - 2) * scale, (size - 2) * scale},
                      .offset = {scale, facts_.leading + scale},
                      .advance = advance * scale};
    // An advance of 2 or less leaves no width after the margins, and a negative one would become a
    // huge row length in Fill. Spaces keep their metrics but get no pixels.
    if (!IsSpace(character.code) && advance > 2) Fill(glyph);
    return glyph;
  }

 private:
  void Fill(SourceGlyph& glyph) {
    const auto [width, height] = glyph.size;
    std::vector<std::uint8_t> row(width, glyph.format == GlyphFormat::kBytesTo16 ? 16 : 64);
    if (glyph.format == GlyphFormat::kBits) {
      row.assign(width / 8, 0xFF);
      // The leftover pixels take the high bits of a last byte: for a width of 10, 0xFF00 >> 2 ends
      // in 0xC0, two set bits.
      if (width % 8 != 0) row.push_back(static_cast<std::uint8_t>(0xFF00 >> width % 8));
    }
    pixels_.clear();
    for (int y = 0; y < height; ++y) pixels_.insert(pixels_.end(), row.begin(), row.end());
    glyph.pitch = static_cast<int>(row.size());
    glyph.pixels = pixels_;
  }

  int scale_;
  SystemFontFacts facts_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::unique_ptr<SystemFont> CreateGdiFont(const SystemFontRequest& request) {
  static std::mutex loadingThreads;
  const std::scoped_lock lock(loadingThreads);
  // Noted before the refusal, so refused requests are on record too.
  test::BlockFonts().requests.push_back(request);
  return test::BlockFonts().refusesFonts ? nullptr : std::make_unique<BlockFont>(request);
}

std::vector<std::u16string> ListFontFaceMatches(std::u16string_view family, CharSet) {
  const auto& installed = test::BlockFonts().installedFaces;
  // As the system does, an empty family stands for all of them.
  if (family.empty()) return installed ? *installed : std::vector<std::u16string>{u"ＭＳ ゴシック"};
  // Without a list of installed faces every name counts as installed; with one, the name must
  // match an entry exactly.
  if (installed && std::ranges::count(*installed, family) == 0) return {};
  return {std::u16string(family)};
}

}  // namespace varur
