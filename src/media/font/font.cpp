/*
 * Answers calls on a font by finding the FontHandle behind its number and reading or changing it
 * there. The lookup is GetFontHandleObject, which also resolves kDefaultFont, and the setters
 * share it through Change. Creation runs the other way: what the font is made of is packed into an
 * opener and handed to CreateFontHandleCore, which runs it now or on a loading thread. Narrow text
 * is turned into UTF-16 before it goes further.
 */
#include "media/font/font.h"

#include "media/base/async_load.h"
#include "media/font/font_state.h"
#include "media/font/system_font.h"
#include "media/graphics/graph.h"
#include "media/text/convert.h"

namespace varur {
namespace {

int Change(int handle, auto change) {
  FontHandle* const font = GetFontHandleObject(handle);
  if (!font) return -1;
  change(*font);
  return 0;
}

}  // namespace

int CreateFontByName(std::string_view face, const FontStyle& style, int wantedHandle) {
  // The name is converted and captured by value, because an asynchronous load may run the opener
  // after the text behind `face` has gone.
  return CreateFontHandleCore([name = ToUtf16(face), style] { return OpenSystemTypeface(name, style); }, wantedHandle,
                              IsAsyncLoadEnabled());
}

int CreateFontFromDataImage(std::span<const std::byte> image, int edgeSize, int wantedHandle) {
  Buffer copy;
  // The copy is made before any handle, so a failure here returns -1 without having touched the
  // font table.
  if (!copy.Assign(image)) return -1;
  return CreateFontHandleCore([copy = std::move(copy), edgeSize] { return OpenFontData(copy, edgeSize); }, wantedHandle,
                              IsAsyncLoadEnabled());
}

// An empty face asks the system for every family, so it answers whether any font is installed.
int CountFontsNamed(std::string_view face, CharSet charSet) {
  return ListFontFaceMatches(ToUtf16(face), charSet).empty() ? 0 : 1;
}

bool IsFontHandleValid(int font) { return GetFontHandleObject(font) != nullptr; }

int GetFontUsesTextureCache(int handle) {
  FontHandle* const font = GetFontHandleObject(handle);
  if (!font) return -1;
  return font->Cache().Texture() ? 1 : 0;
}

int GetFontHandleSize(int handle) {
  const FontHandle* const font = GetFontHandleObject(handle);
  return font ? font->Face().style.size : -1;
}

std::optional<FontState> GetFontHandleState(int handle) {
  const FontHandle* const font = GetFontHandleObject(handle);
  return font ? std::optional(FontState{std::u16string(font->Face().name), font->Face().style}) : std::nullopt;
}

int SetFontSpacing(int spacing, int handle) {
  return Change(handle, [&](FontHandle& font) { font.spacing = spacing; });
}

int GetFontSpacing(int handle) {
  const FontHandle* const font = GetFontHandleObject(handle);
  return font ? font->spacing : -1;
}

int SetFontLineSpacing(int spacing, int handle) {
  return Change(handle, [&](FontHandle& font) { font.lineSpacing = spacing; });
}

int SetFontCharCodeFormat(std::optional<CharCodeFormat> code, int handle) {
  return Change(handle, [&](FontHandle& font) { font.codeOverride = code; });
}

std::optional<CharCodeFormat> GetFontCharCodeFormat(int handle) {
  // The refusal of kDefaultFont sits here and not in FontReadsIn, on which AddImageGlyph relies
  // for the default font too.
  return handle == kDefaultFont ? std::nullopt : FontReadsIn(handle);
}

std::optional<CharCodeFormat> FontReadsIn(int handle) {
  const FontHandle* const font = GetFontHandleObject(handle);
  return font ? std::optional(font->Code()) : std::nullopt;
}

int SetFontDeletedFlagPointer(int handle, bool* flag) {
  return Change(handle, [&](FontHandle& font) {
    // The pointer is kept, and OnDelete writes through it, so the flag must outlive the font or be
    // withdrawn with null first.
    font.deletedFlag = flag;
    if (flag) *flag = false;
  });
}

int AddImageGlyph(int font, std::string_view character, int graph, Point offset, int advance) {
  const std::optional<CharCodeFormat> code = FontReadsIn(font);
  return code ? AddImageGlyphW(font, ToUtf16(character, *code), graph, offset, advance) : -1;
}

int AddImageGlyphW(int handle, std::u16string_view character, int graph, Point offset, int advance) {
  FontHandle* const font = GetFontHandleObject(handle);
  const std::optional<Size> size = QueryGraphDimensions(graph);
  if (!font || !size) return -1;
  const char32_t code = ReadCharCode(Utf16Bytes(character), CharCodeFormat::kUtf16Le).value;
  // The size is stored as the graph has it now. `cell` keeps its default of -1, which is what
  // makes IsImage true for this glyph.
  return font->AddImageGlyph(code, {.offset = offset, .size = *size, .advance = advance, .graph = graph}) ? 0 : -1;
}

}  // namespace varur
