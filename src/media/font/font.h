// Fonts: making them, and asking about them. DeleteHandleGeneric deletes one.
//
// Wherever a font is asked for, kDefaultFont will do. Calls on an invalid font return -1, false or nothing, and do not
// log. Any call on a font that is still loading first completes the load.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "media/base/geometry.h"
#include "media/base/handle.h"
#include "media/text/current_code.h"

namespace varur {

inline constexpr int kDefaultFont = -2;

// Bit 0 is the edge, bit 1 antialiasing. The grid types sample a two-level glyph drawn that many times larger.
enum class FontType : int {
  kDefault = -1,
  kNormal = 0,
  kEdge = 1,
  kAntialiasing = 2,
  kAntialiasingEdge = 3,
  kAntialiasing4x4 = 18,
  kAntialiasingEdge4x4 = 19,
  kAntialiasing8x8 = 34,
  kAntialiasingEdge8x8 = 35,
  kAntialiasing16x16 = 50,
  kAntialiasingEdge16x16 = 51,
};

// Beside the character sets proper: whichever the system chooses for the face; and the library's own, if the face has
// it. With these two a font reads narrow text in the current code, and otherwise in the code of its character set.
inline constexpr CharSet kSystemCharSet{0};
inline constexpr CharSet kLibraryCharSet{-1};

// A negative number asks for the default.
struct FontStyle {
  int size = -1;       // the characters' height in pixels; 16
  int thickness = -1;  // a hundredth of the weight; 6
  FontType type = FontType::kDefault;
  CharSet charSet = kLibraryCharSet;
  int edgeSize = -1;  // in pixels, for the types with an edge; 1
  bool italic = false;

  friend constexpr bool operator==(const FontStyle&, const FontStyle&) = default;
};

// An empty face means the system's Gothic one, and the system substitutes for a face that it lacks.
int CreateFontByName(std::string_view face, const FontStyle& style = {}, int wantedHandle = kNoHandle);

// From a font-data image, which holds ready-made glyphs. The bytes are copied.
int CreateFontFromDataImage(std::span<const std::byte> image, int edgeSize = 0, int wantedHandle = kNoHandle);

// Deletes every font and makes the default font anew.
int ResetAllFonts();

// For fonts made from now on. 0 chooses by the font's size.
void SetFontCacheCharCount(int count);

// 1 when a font of this family is installed, else 0. kLibraryCharSet stands for any character set here.
int CountFontsNamed(std::string_view face, CharSet charSet = kLibraryCharSet);

bool IsFontHandleValid(int font);
// 1 for a texture cache, 0 for a memory cache (in software drawing, and when the texture could not be made), -1 for
// an invalid font.
int GetFontUsesTextureCache(int font);
int GetFontHandleSize(int font);

struct FontState {
  std::u16string face;
  FontStyle style;  // with nothing left to default
};
std::optional<FontState> GetFontHandleState(int font);

// Added to the advance of every character.
int SetFontSpacing(int spacing, int font);
int GetFontSpacing(int font);
// From one line to the next, in place of the font's height.
int SetFontLineSpacing(int spacing, int font);

// The code in which the font reads narrow text. Nothing goes back to that of its character set. The getter takes only
// real handles, not kDefaultFont.
int SetFontCharCodeFormat(std::optional<CharCodeFormat> code, int font);
std::optional<CharCodeFormat> GetFontCharCodeFormat(int font);

// Clears `*flag` now and sets it when the font is deleted. Null withdraws the request.
int SetFontDeletedFlagPointer(int font, bool* flag);

// Has `graph` drawn for the first character of the text, `offset` from the pen. A font holds 256 of these.
int AddImageGlyph(int font, std::string_view character, int graph, Point offset, int advance);
int AddImageGlyphW(int font, std::u16string_view character, int graph, Point offset, int advance);

}  // namespace varur
