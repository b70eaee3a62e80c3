/*
 * Starts the library from known settings and ties its shutdown to the life of an object. The
 * constructor resets the settings, lets the caller change them and only then starts, so the
 * caller's choices win over the defaults. PumpUntil then keeps the running library's messages
 * flowing while a test waits for something.
 */
#include "support/running_library/running_library.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

#include "media/base/clock.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/font/font.h"
#include "media/graphics/graph_settings.h"
#include "media/graphics/screen.h"
#include "media/input/input.h"
#include "media/library/library.h"
#include "media/text/current_code.h"
#include "media/text_entry/key_input.h"
#include "media/window/screen_mode.h"
#include "media/window/window_state.h"

#ifndef _WIN32
#include "support/native/font/block_font.h"
#include "support/native/graphics/output.h"
#include "support/native/input/fake_devices.h"
#include "support/native/window/headless_desktop.h"
#endif

namespace test {

using namespace varur;

void ResetLibrarySettings(Size screen) {
#ifndef _WIN32
  // The doubles are replaced whole, so nothing that an earlier test set or recorded in them is
  // left.
  Desktop() = {};
  Devices() = {};
  Output() = {};
  BlockFonts() = {};
#endif
  SetCurrentCharCode(CharCodeFormat::kUtf8);
  SetLogOutputEnabled(false);
  MainWindowSettings() = {.windowed = true, .runWhileInactive = true};
  // Tests that run side by side must not take each other for a second instance.
  SetWindowTitle("Kest test " + std::to_string(getpid()));
  CurrentScreenMode() = {.size = screen, .colorBits = 32, .waitForVBlank = false};
  SetDirect3DVersionChoice(Direct3DVersion::kNone);
  SetTransparentColorRGB(0, 0, 0);
  SetGraphCreateOptionFlag(true);
  SetGraphCreateOptionFlag2(true);
  SetGraphCreateOptionFlag3(true);
  SetImageLoadOptionFlag(true);
  SetFontCacheCharCount(0);
  SetUseDirectInput(false);
  SetImeUseSetting(false);
}

RunningLibrary::RunningLibrary(Size screen, const std::function<void()>& configure) {
  ResetLibrarySettings(screen);
  if (configure) configure();
  // After a throw here the destructor does not run, so a library that failed to start is not shut
  // down.
  if (StartupLibrary() != 0) throw std::runtime_error("The library did not start: " + GetLastErrorInfo().text);
}

RunningLibrary::~RunningLibrary() { ShutdownLibrary(); }

bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is asked at least once, after one pump, even when the limit is zero.
  do {
    PumpWindowMessages();
    if (condition()) return true;
    SleepMilliseconds(1);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

}  // namespace test
