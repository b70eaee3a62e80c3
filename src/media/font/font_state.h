// The state that the files of this folder share.
#pragma once

#include <functional>
#include <optional>

#include "media/font/font_record.h"

namespace varur {

// Null unless the font system is started.
HandleTable<FontHandle>* FontTable();

// Makes a handle for what `open` yields, now or on a loading thread.
using TypefaceOpener = std::move_only_function<std::optional<OpenedTypeface>()>;
int CreateFontHandleCore(TypefaceOpener open, int wantedHandle, bool async);

// As GetFontCharCodeFormat, for kDefaultFont too.
std::optional<CharCodeFormat> FontReadsIn(int font);

// The default font's part in the life of the font system.
void SettleDefaultFontSettings();
// The default font as it is, if there is one, to be made again by RemakeDefaultFont once all fonts are gone.
std::optional<FontState> RememberDefaultFont();
void RemakeDefaultFont(std::optional<FontState> remembered);
// The font behind kDefaultFont, without making one; -1 when there is none.
int PeekDefaultFont();
// Makes `font`, made again in the place of the default font, the default font once more.
void ReclaimDefaultFont(int font);
void CarryDefaultFontOverRestart();
void ForgetDefaultFont();

}  // namespace varur
