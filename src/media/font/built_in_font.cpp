/*
 * Provides a font that needs no typeface of the system, since its characters are drawn below as
 * rows of dots. PaintSheet turns the dots into one image of 16 by 8 cells, CreateGlyphGraphs cuts
 * that into one graph per character code, and CreateBuiltInFont makes a font handle and attaches
 * the graphs to it. The fonts share one list of graphs, which is built when first needed and again
 * if its first graph is no longer valid. Codes, cells and places in the list follow the same
 * order, so none of them can change alone.
 */
#include "media/font/built_in_font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "media/font/font_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/image/image_operations.h"

namespace varur {
namespace {

constexpr int kColumns = 16;
constexpr int kRows = 8;
constexpr Size kCell{8, 16};
// Stands for the background. It has to differ from kInk, or the characters would vanish along with
// it.
constexpr Rgba kKeyColor{255, 0, 255};
constexpr Rgba kInk{255, 255, 255};

// The sheet from the space on. Each dot is two pixels high.
constexpr int kFirstDrawnRow = 2;
// Five dots and the blank that parts two characters.
constexpr int kArtColumnStep = 6;
constexpr int kDotHeight = 2;
// Eight lines make a row of sixteen characters. The 48 lines cover 48 * 2 = 96 pixels, which are
// exactly the cell rows 2 to 7; a line added or removed would shift all the characters after it.
constexpr std::string_view kBuiltInGlyphSheet[]{
    "..... ..#.. .#.#. ..... ..#.. ##..# .#... ..#.. ...#. .#... ..... ..... ..... ..... ..... ....#",
    "..... ..#.. .#.#. .#.#. .#### ##..# #.#.. ..#.. ..#.. ..#.. #.#.# ..#.. ..... ..... ..... ...#.",
    "..... ..#.. ..... ##### #.#.. ...#. #.#.. ..... ..#.. ..#.. .###. ..#.. ..... ..... ..... ...#.",
    "..... ..#.. ..... .#.#. .###. ..#.. .#... ..... ..#.. ..#.. #.#.# ##### ..... ##### ..... ..#..",
    "..... ..#.. ..... ##### ..#.# .#... #.#.# ..... ..#.. ..#.. ..... ..#.. ..... ..... ..... .#...",
    "..... ..... ..... .#.#. ####. #..## #..#. ..... ..#.. ..#.. ..... ..#.. ..... ..... ..... .#...",
    "..... ..#.. ..... ..... ..#.. #..## .##.# ..... ...#. .#... ..... ..... ..#.. ..... ..#.. #....",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .#... ..... ..... .....",

    ".###. ..#.. .###. ####. #..#. ##### .###. ##### .###. .###. ..... ..... ..... ..... ..... .###.",
    "#...# ###.. #...# ....# #..#. #.... #.... ....# #...# #...# ..... ..... ...## ..... ##... #...#",
    "#...# ..#.. ....# ....# #..#. #.... #.... ...#. #...# #...# ..#.. ..#.. .##.. ##### ..##. ....#",
    "#.#.# ..#.. ..##. .###. ##### ####. ####. ...#. .###. .#### ..... ..... #.... ..... ....# ..##.",
    "#...# ..#.. .#... ....# ...#. ....# #...# ..#.. #...# ....# ..... ..... .##.. ##### ..##. ..#..",
    "#...# ..#.. #.... ....# ...#. ....# #...# ..#.. #...# ....# ..#.. ..#.. ...## ..... ##... .....",
    ".###. ##### ##### ####. ...#. ####. .###. ..#.. .###. .###. ..... .#... ..... ..... ..... ..#..",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....",

    ".###. .###. ####. .#### ####. ##### ##### .#### #...# ##### ....# #...# #.... #...# #...# .###.",
    "#...# #...# #...# #.... #...# #.... #.... #.... #...# ..#.. ....# #...# #.... ##.## ##..# #...#",
    "#.### #...# #...# #.... #...# #.... #.... #.... #...# ..#.. ....# #..#. #.... #.#.# ##..# #...#",
    "#.#.# ##### ####. #.... #...# ####. ####. #..## ##### ..#.. ....# ###.. #.... #...# #.#.# #...#",
    "#.### #...# #...# #.... #...# #.... #.... #...# #...# ..#.. ....# #..#. #.... #...# #..## #...#",
    "#.... #...# #...# #.... #...# #.... #.... #...# #...# ..#.. #...# #...# #.... #...# #..## #...#",
    ".#### #...# ####. .#### ####. ##### #.... .#### #...# ##### .###. #...# ##### #...# #...# .###.",
    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... .....",

    "####. .###. ####. .#### ##### #...# #...# #...# #...# #...# ##### ..##. #.... .##.. ..#.. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# #...# #...# ....# ..#.. .#... ..#.. .#.#. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. .#.#. ...#. ..#.. .#... ..#.. #...# .....",
    "####. #...# ####. .###. ..#.. #...# .#.#. #...# ..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..... .....",
    "#.... #...# #...# ....# ..#.. #...# .#.#. #.#.# .#.#. ..#.. .#... ..#.. ...#. ..#.. ..... .....",
    "#.... #...# #...# ....# ..#.. #...# .#.#. ##.## #...# ..#.. #.... ..#.. ...#. ..#.. ..... .....",
    "#.... .###. #...# ####. ..#.. .###. ..#.. #...# #...# ..#.. ##### ..##. ....# .##.. ..... .....",
    "..... ...## ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... #####",

    ".#... ..... #.... ..... ....# ..... ..### ..... #.... ..#.. ...#. #.... ###.. ..... ..... .....",
    "..#.. ..... #.... ..... ....# ..... .#... ..... #.... ..... ..... #.... ..#.. ..... ..... .....",
    "..... .#### ####. .#### .#### .###. ####. .#### ####. ###.. .###. #...# ..#.. ####. ####. .###.",
    "..... #...# #...# #.... #...# #...# .#... #...# #...# ..#.. ...#. #..#. ..#.. #.#.# #...# #...#",
    "..... #...# #...# #.... #...# ##### .#... #...# #...# ..#.. ...#. ###.. ..#.. #.#.# #...# #...#",
    "..... #..## #...# #.... #...# #.... .#... .#### #...# ..#.. ...#. #..#. ..#.. #.#.# #...# #...#",
    "..... .##.# ####. .#### .#### .#### .#... ....# #...# ##### ...#. #...# ...## #.#.# #...# .###.",
    "..... ..... ..... ..... ..... ..... ..... ####. ..... ..... ###.. ..... ..... ..... ..... .....",

    "..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ..... ...## ..#.. ##... ..... .....",
    "..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ..#.. ..#.. ..#.. ..... .....",
    "####. .#### #.### .#### ####. #...# #...# #...# #...# #...# ##### ..#.. ..#.. ..#.. .#... .....",
    "#...# #...# ##... #.... .#... #...# #...# #.#.# .#.#. #...# ...#. ##... ..#.. ...## #.#.# .....",
    "#...# #...# #.... .###. .#... #...# .#.#. #.#.# ..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#. .....",
    "#...# #...# #.... ....# .#... #...# .#.#. #.#.# .#.#. .#### .#... ..#.. ..#.. ..#.. ..... .....",
    "####. .#### #.... ####. ..### .#### ..#.. .#.#. #...# ....# ##### ...## ..#.. ##... ..... .....",
    "#.... ....# ..... ..... ..... ..... ..... ..... ..... ####. ..... ..... ..#.. ..... ..... .....",
};

// By code.
std::vector<int> glyphGraphs;

// The opened typeface needs a source, but this one has a glyph for no character; the shapes come
// from the graphs that CreateBuiltInFont attaches.
class NoGlyphs final : public GlyphSource {
  std::optional<SourceGlyph> RasterizeGlyph(Character, GlyphFormat) override { return std::nullopt; }
};

void PaintSheet(BaseImage& sheet) {
  // The whole sheet starts as background, so codes 0 to 31, for which there is no art, become
  // blank cells.
  PaintBaseImage(sheet, kKeyColor);
  // The space is code 32, the first cell of row 2, so painting starts at y = 2 * 16 = 32.
  int y = kFirstDrawnRow * kCell.height;
  for (const std::string_view line : kBuiltInGlyphSheet) {
    for (int dot = 0; dot < std::ssize(line); ++dot) {
      // The quotient picks the cell and the remainder the dot within it, while the 1 keeps the
      // cell's left column blank. In the first line the # at 8 is dot 2 of cell 1, the exclamation
      // mark, and lands at x = 8 + 1 + 2 = 11.
      const int x = dot / kArtColumnStep * kCell.width + 1 + dot % kArtColumnStep;
      if (line[dot] == '#') PaintBaseImageRect(sheet, Rect::At({x, y}, {1, kDotHeight}), kInk);
    }
    y += kDotHeight;
  }
}

void CreateGlyphGraphs() {
  // Leaves the list empty, so that the place of each graph pushed below equals its code.
  DeleteBuiltInGlyphs();
  std::optional<BaseImage> image = AllocBaseImage({kColumns * kCell.width, kRows * kCell.height}, kFormatXRGB32);
  // The list then stays empty, and the next CreateBuiltInFont tries again.
  if (!image) return;
  PaintSheet(*image);

  LoadGraphSettings settings{ResetGraphCreateSettings(0, false, true)};
  // Has to be the colour that PaintSheet filled the sheet with, or the background would show
  // around each character.
  settings.create.transparentColor = MakeColorU8(kKeyColor.red, kKeyColor.green, kKeyColor.blue, 0).Argb();
  settings.create.keepUntilShutdown = true;
  const int sheet = BuildGraphFromBaseImagesWithSettings(settings, *image, nullptr, false, false);
  for (int code = 0; code < kColumns * kRows; ++code) {
    // Code 65, the letter A, is in column 1 of row 4, so its corner is at 8, 64. The third block
    // of art starts at the same height: 32 + 16 * 2.
    const Point corner{code % kColumns * kCell.width, code / kColumns * kCell.height};
    // The result is pushed whatever it is, since leaving one out would shift the codes of all that
    // follow.
    glyphGraphs.push_back(DeriveGraphFromRect(Rect::At(corner, kCell), sheet));
  }
  // The sheet was needed only to cut the graphs from; those stay in the list.
  DeleteHandleObject(sheet);
}

}  // namespace

std::optional<OpenedTypeface> OpenBuiltInTypeface() {
  const FontStyle style{
      .size = 16, .thickness = 0, .type = FontType::kNormal, .charSet = CharSet::kShiftJis, .edgeSize = 0};
  std::unique_ptr<GlyphSource> source(new NoGlyphs());
  OpenedTypeface opened;
  opened.source = std::move(source);
  opened.origin = TypefaceOrigin::kBuiltIn;
  // Only a label here: no installed typeface is looked up by it.
  opened.face.name = u"ＭＳ ゴシック";
  opened.face.style = style;
  // Fixed figures, not worked out from the cells of 8 by 16.
  opened.face.metrics = {.height = 18, .cellWidth = 40};
  return opened;
}

int CreateBuiltInFont() {
  const int font = CreateFontHandleCore(OpenBuiltInTypeface, kNoHandle, false);
  if (font < 0) return -1;
  // Later fonts get the graphs that the first one had made, as long as those are still valid.
  if (!HasBuiltInGlyphs()) CreateGlyphGraphs();
  // If the graphs could not be made the list is empty, and the font is returned with none
  // attached.
  for (std::size_t index = 0; index < glyphGraphs.size(); ++index) {
    const auto code = static_cast<char16_t>(index);
    AddImageGlyphW(font, {&code, 1}, glyphGraphs[index], {}, kCell.width);
  }
  return font;
}

// The first graph speaks for all, as they are made and deleted together here. Its handle is tested
// too, because the list would not notice a graph deleted by other means.
bool HasBuiltInGlyphs() { return !glyphGraphs.empty() && IsGraphHandleValid(glyphGraphs.front()); }

void DeleteBuiltInGlyphs() {
  // The list is emptied before the first graph goes, so it does not offer handles that are being
  // deleted, and a second call finds nothing to do.
  for (const int graph : std::exchange(glyphGraphs, {})) DeleteHandleObject(graph);
}

}  // namespace varur
