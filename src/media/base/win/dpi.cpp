/*
 * Declares system DPI awareness at most once per process, looking the function up at run time so
 * that a system without it carries on.
 */
#include "media/base/win/dpi.h"

#include <windows.h>

#include <shellscalingapi.h>

#include <mutex>

#include "media/base/win/dynamic_library.h"

namespace varur {

void DeclareDpiAwareness() {
  static std::once_flag declared;
  std::call_once(declared, [] {
    const DynamicLibrary scaling(u"shcore.dll");
    if (auto* declare = scaling.Find<decltype(SetProcessDpiAwareness)>("SetProcessDpiAwareness")) {
      declare(PROCESS_SYSTEM_DPI_AWARE);
    }
  });
}

}  // namespace varur
