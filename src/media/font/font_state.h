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

// The default font's part in the life of the font system.
void SettleDefaultFontSettings();
void CarryDefaultFontOverRestart();
void ForgetDefaultFont();

}  // namespace varur
