// The mask screen, a plane of one byte per pixel that lets drawing through only where it is 0, and the mask handles
// that are stamped into it.
#pragma once

#include <optional>
#include <string_view>

#include "media/base/geometry.h"

namespace varur {

// Makes the mask screen, all open, and switches masked drawing on.
int SetupMaskScreen();
int ReleaseMaskScreen();

// Both return -1 while there is no mask screen. Any value other than 0 switches masking on, and reads back as given.
int EnableMaskScreen(int enabled);
int ClearMaskScreenTo(bool holdBack);

int GetMaskScreenEnabled();

enum class MaskCombine { kAnd = 0, kOr = 1, kCopy = 2 };

// Only the part inside the clip rectangle is combined.
int ApplyMaskToMaskScreen(Point at, int mask, MaskCombine mode);

// The mask's bytes are the image's blue channel. Returns a handle for DeleteHandleOfAnyType, or -1.
int CreateMaskFromImageFile(std::string_view path);
std::optional<Size> GetMaskHandleSize(int mask);
int DeleteAllMaskHandles();

}  // namespace varur
