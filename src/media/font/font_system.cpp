/*
 * Owns the table of all fonts and carries it through the life of the graphics: made at the start,
 * emptied at a reset, refilled after a lost device and dropped at the end. The listener passes
 * graphics events to these steps. Every font is born in CreateFontHandleCore, which reserves a
 * handle and then loads into it, and is found again through GetFontHandleObject. A null table
 * means that the system is not started, and callers are turned away on that ground.
 */
#include "media/font/font_system.h"

#include "media/base/log.h"
#include "media/font/built_in_font.h"
#include "media/font/default_font.h"
#include "media/font/font_state.h"
#include "media/font/text_sheet.h"
#include "media/graphics/system.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

std::unique_ptr<HandleTable<FontHandle>> fonts;
int cacheCellCount = 0;

enum class DefaultFont { kRemake, kLeaveOut };

void ResetAllFontsCore(DefaultFont defaultFont) {
  AddLogTextU16(u"フォントの初期化を行います\n");
  {
    const LogIndent indent;
    // The default font is deleted along with the others, so its state has to be taken beforehand.
    std::optional<FontState> remembered = RememberDefaultFont();
    fonts->DeleteAll();
    if (defaultFont == DefaultFont::kRemake) RemakeDefaultFont(std::move(remembered));
  }
  AddLogTextU16(u"フォントの初期化は正常に終了しました\n");
}

// What makes the font again as it is; nothing, logged, when there is no memory for it.
std::optional<TypefaceOpener> Reopener(const FontHandle& font) {
  // The openers capture copies and never the font itself, which RestoreAllFonts deletes before
  // they run.
  switch (font.Origin()) {
    case TypefaceOrigin::kBuiltIn: return TypefaceOpener(OpenBuiltInTypeface);
    case TypefaceOrigin::kFontData: {
      Buffer image;
      if (!image.Assign(font.DataImage())) {
        AddLogTextU16(u"フォントファイルイメージを一時的に保存するメモリ領域の確保に失敗しました\n");
        return std::nullopt;
      }
      return TypefaceOpener(
          [image = std::move(image), edgeSize = font.Face().style.edgeSize] { return OpenFontData(image, edgeSize); });
    }
    case TypefaceOrigin::kSystem: break;
  }
  return TypefaceOpener([face = font.Face()] { return OpenSystemTypeface(face.name, face.style); });
}

}  // namespace

GraphicsListener& GetFontGraphicsListener() {
  class FontListener final : public GraphicsListener {
    void OnGraphicsStarted() override { StartFontSystem(); }
    void OnGraphicsEnding() override { EndFontSystem(); }
    void OnScreenModeChanging() override { CarryDefaultFontOverRestart(); }
    void OnGraphsRestored() override { RestoreAllFonts(); }
  };
  static FontListener listener;
  return listener;
}

int StartFontSystem() {
  if (fonts) return -1;
  fonts = std::unique_ptr<HandleTable<FontHandle>>(new HandleTable<FontHandle>(HandleType::kFont));
  SettleDefaultFontSettings();
  // The table must exist by now, since the reset deletes from it and makes the default font in it.
  ResetAllFontsCore(DefaultFont::kRemake);
  return 0;
}

int EndFontSystem() {
  if (!fonts) return -1;
  // Leaving the default font out keeps the reset from making a font just before the table goes.
  ResetAllFontsCore(DefaultFont::kLeaveOut);
  fonts.reset();
  ForgetDefaultFont();
  TextSheet::Release();
  return 0;
}

// Each font is deleted and made again under its handle, from what it was made of and with what was set on it, so
// that it is as a new font would be on the new device. Its image glyphs stay with it.
int RestoreAllFonts() {
  if (!fonts) return -1;
  // Asked while the old fonts still exist, and without making a default font that nobody has used.
  const int defaultFont = PeekDefaultFont();
  for (const int handle : fonts->Handles()) {
    const FontHandle* const font = fonts->Get(handle);
    if (!font) continue;
    std::optional<TypefaceOpener> reopen = Reopener(*font);
    // Without an opener the old font stays in place, which is why this comes before the deletion.
    if (!reopen) continue;
    // Taken now, because the deletion below destroys the font that holds them.
    FontHandle::Settings settings = font->KeptSettings();
    fonts->Delete(handle);
    // Loading is synchronous, so the new font is complete when its settings are applied. Deleting
    // first has freed the handle for it to take.
    if (CreateFontHandleCore(std::move(*reopen), handle, false) != handle) continue;
    fonts->Get(handle)->ApplySettings(std::move(settings));
    if (handle == defaultFont) ReclaimDefaultFont(handle);
  }
  return 0;
}

HandleTable<FontHandle>* FontTable() { return fonts.get(); }

FontHandle* GetFontHandleObject(int font) {
  // GetCurrentDefaultFont is called only for kDefaultFont and only once the table exists.
  return fonts ? fonts->Get(font == kDefaultFont ? GetCurrentDefaultFont() : font) : nullptr;
}

int CreateFontHandleCore(TypefaceOpener open, int wantedHandle, bool async) {
  WaitWhileInactive();
  FontHandle* const font = fonts ? fonts->CreateAs(wantedHandle) : nullptr;
  if (!font) return -1;
  // The cell count is copied at the time of the call, so a later SetFontCacheCharCount does not
  // reach a font that is still loading. A typeface that does not open and a failed Setup both end
  // the load with -1.
  return LoadHandle(font->Handle(), async, [font, open = std::move(open), cellCount = cacheCellCount]() mutable {
    std::optional<OpenedTypeface> opened = open();
    return opened && font->Setup(std::move(*opened), cellCount) ? 0 : -1;
  });
}

int ResetAllFonts() {
  if (!fonts) return -1;
  ResetAllFontsCore(DefaultFont::kRemake);
  return 0;
}

void SetFontCacheCharCount(int count) { cacheCellCount = count; }

}  // namespace varur
