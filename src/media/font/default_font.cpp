/*
 * Keeps one font of the library's own in step with what was asked for. Changes of face or style
 * are stored in `settings` and followed by EnsureDefaultFont, which, once the font table exists,
 * deletes and remakes the font if `current` no longer fits. Over a restart,
 * CarryDefaultFontOverRestart has to run before ForgetDefaultFont, and SettleDefaultFontSettings
 * then ends the carrying.
 */
#include "media/font/default_font.h"

#include "media/font/built_in_font.h"
#include "media/font/font_state.h"
#include "media/text/convert.h"

namespace varur {
namespace {

// They outlive the font system only by a change of the screen mode.
struct DefaultFontSettings {
  std::u16string face;
  FontStyle style;
  bool charSetGiven = false;
  int spacing = 0;
  bool carryOver = false;
};

struct LibraryDefaultFont {
  int handle = kNoHandle;  // deleting the font resets it
  // What was asked for. The font may have had to settle for less, and asking again would not help.
  std::u16string face;
  FontStyle style;
  bool builtIn = false;
};

DefaultFontSettings settings;
LibraryDefaultFont current;

// The built-in font ignores the settings, so changing them does not replace it while its glyphs
// exist. Otherwise the styles are compared with their defaults filled in, so spelling out a
// default value makes no new font.
bool StillFits() {
  if (current.builtIn) return HasBuiltInGlyphs();
  return (settings.face.empty() || settings.face == current.face) && WithDefaults(settings.style) == current.style;
}

void Adopt(int font) {
  current.handle = font;
  SetHandleResetTarget(current.handle, &current.handle);
  SetFontSpacing(settings.spacing, current.handle);
}

void MakeDefaultFont() {
  // A font that is merely made again stays what it was.
  if (current.builtIn || !StillFits()) current.face = settings.face;
  // Has to follow the check above, in which StillFits compares against the old style.
  current.style = WithDefaults(settings.style);
  const int made =
      CreateFontHandleCore([] { return OpenSystemTypeface(current.face, current.style); }, kNoHandle, false);
  current.builtIn = made < 0;
  Adopt(current.builtIn ? CreateBuiltInFont() : made);
}

void EnsureDefaultFont() {
  if (!FontTable() || (current.handle != kNoHandle && StillFits())) return;
  DeleteHandleObject(current.handle);
  MakeDefaultFont();
}

}  // namespace

int GetCurrentDefaultFont() {
  EnsureDefaultFont();
  return current.handle;
}

void SetDefaultFontName(std::string_view face, CharSet charSet) { SetDefaultFontNameW(ToUtf16(face), charSet); }

void SetDefaultFontNameW(std::u16string_view face, CharSet charSet) {
  settings.face = face;
  settings.style.charSet = charSet;
  settings.charSetGiven = true;
  EnsureDefaultFont();
}

void SetDefaultFontSize(int size) {
  settings.style.size = size;
  EnsureDefaultFont();
}

void SetDefaultFontThickness(int thickness) {
  settings.style.thickness = thickness;
  EnsureDefaultFont();
}

void SetDefaultFontType(FontType type) {
  settings.style.type = type;
  EnsureDefaultFont();
}

void SetDefaultFontSpacing(int spacing) {
  // Kept for later fonts, which get it in Adopt. StillFits does not look at spacing, so this
  // change makes no new font.
  settings.spacing = spacing;
  SetFontSpacing(spacing, kDefaultFont);
}

void SetDefaultFontSettings(std::u16string_view face, const FontStyle& style) {
  settings.style = style;
  // The default type is resolved first, so that the edge is added to an actual type.
  if (style.edgeSize > 1) settings.style.type = WithEdge(WithDefaults(style).type);
  // Comes last, so that the font is made once, with all the settings in place.
  SetDefaultFontNameW(face, style.charSet);
}

std::optional<FontState> RememberDefaultFont() {
  // A built-in font is not remembered, so RemakeDefaultFont falls back to MakeDefaultFont, which
  // tries the system again.
  if (current.builtIn || current.handle <= 0) return std::nullopt;
  return GetFontHandleState(current.handle);
}

// What was asked for stays as it was, so the font is not made anew until the asking changes.
void RemakeDefaultFont(std::optional<FontState> remembered) {
  const int made = remembered
                       ? CreateFontHandleCore(
                             [state = std::move(*remembered)] { return OpenSystemTypeface(state.face, state.style); },
                             kNoHandle, false)
                       : -1;
  if (made < 0) return MakeDefaultFont();
  Adopt(made);
}

int PeekDefaultFont() { return current.handle; }

void ReclaimDefaultFont(int font) {
  // Unlike Adopt, this leaves the font's spacing alone.
  current.handle = font;
  SetHandleResetTarget(current.handle, &current.handle);
}

void SettleDefaultFontSettings() {
  if (!settings.charSetGiven) settings.style.charSet = GetCharSetNumber();
  settings.carryOver = false;
}

void CarryDefaultFontOverRestart() {
  if (!IsFontHandleValid(current.handle)) return;
  settings.face = current.face;
  settings.spacing = GetFontSpacing(current.handle);
  // Keeps SettleDefaultFontSettings from replacing the character set, and ForgetDefaultFont from
  // clearing the settings.
  settings.charSetGiven = settings.carryOver = true;
}

void ForgetDefaultFont() {
  DeleteBuiltInGlyphs();
  current = {};
  if (!settings.carryOver) settings = {};
}

}  // namespace varur
