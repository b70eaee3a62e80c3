#include "media/window/win/optional_functions.h"

#include "media/base/win/dynamic_library.h"

namespace varur {

const OptionalWindowFunctions& GetOptionalWindowFunctions() {
  // The libraries stay loaded for the rest of the process, so the addresses stay good.
  static const DynamicLibrary user32(u"user32.dll");
  static const DynamicLibrary dwm(u"dwmapi.dll");
  static const OptionalWindowFunctions functions = [] {
    OptionalWindowFunctions found;
    user32.Bind(found.registerTouchWindow, "RegisterTouchWindow");
    user32.Bind(found.getTouchInputInfo, "GetTouchInputInfo");
    user32.Bind(found.closeTouchInputHandle, "CloseTouchInputHandle");
    dwm.Bind(found.enableComposition, "DwmEnableComposition");
    return found;
  }();
  return functions;
}

}  // namespace varur
