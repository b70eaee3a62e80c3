// Window functions that older systems lack: touch input came with Windows 7 and desktop composition with Vista.
// They are looked up when first needed, so that the program still starts where they are missing.
#pragma once

#include <windows.h>

namespace varur {

struct OptionalWindowFunctions {
  // Each is null where the system lacks it.
  decltype(&RegisterTouchWindow) registerTouchWindow = nullptr;
  decltype(&GetTouchInputInfo) getTouchInputInfo = nullptr;
  decltype(&CloseTouchInputHandle) closeTouchInputHandle = nullptr;
  HRESULT(WINAPI* enableComposition)(UINT action) = nullptr;
};

const OptionalWindowFunctions& GetOptionalWindowFunctions();

}  // namespace varur
