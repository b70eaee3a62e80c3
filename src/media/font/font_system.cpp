#include "media/font/font_system.h"

#include "media/base/log.h"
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
    fonts->DeleteAll();
    if (defaultFont == DefaultFont::kRemake) GetCurrentDefaultFont();
  }
  AddLogTextU16(u"フォントの初期化は正常に終了しました\n");
}

void StartFontSystem() {
  if (fonts) return;
  fonts = std::make_unique<HandleTable<FontHandle>>(HandleType::kFont);
  SettleDefaultFontSettings();
  ResetAllFontsCore(DefaultFont::kRemake);
}

void EndFontSystem() {
  if (!fonts) return;
  ResetAllFontsCore(DefaultFont::kLeaveOut);
  fonts.reset();
  ForgetDefaultFont();
  TextSheet::Release();
}

void RestoreAllFonts() {
  if (!fonts) return;
  for (const int handle : fonts->Handles()) {
    FontHandle* const font = fonts->Get(handle);
    if (font && !font->RebuildCache(cacheCellCount)) fonts->Delete(handle);
  }
}

class FontListener final : public GraphicsListener {
  void OnGraphicsStarted() override { StartFontSystem(); }
  void OnGraphicsEnding() override { EndFontSystem(); }
  void OnScreenModeChanging() override { CarryDefaultFontOverRestart(); }
  void OnGraphsRestored() override { RestoreAllFonts(); }
};

}  // namespace

GraphicsListener& GetFontGraphicsListener() {
  static FontListener listener;
  return listener;
}

HandleTable<FontHandle>* FontTable() { return fonts.get(); }

FontHandle* GetFontHandleObject(int font) {
  return fonts ? fonts->Get(font == kDefaultFont ? GetCurrentDefaultFont() : font) : nullptr;
}

int CreateFontHandleCore(TypefaceOpener open, int wantedHandle, bool async) {
  WaitWhileInactive();
  FontHandle* const font = fonts ? fonts->CreateAs(wantedHandle) : nullptr;
  if (!font) return -1;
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
