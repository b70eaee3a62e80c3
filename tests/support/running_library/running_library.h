// The whole media library, started for the length of a test. Under Wine it opens a real window, so such a test needs a
// desktop: kest_tests(... DESKTOP). Natively the user is played through support/native/{window,input}.
#pragma once

#include <chrono>
#include <functional>

#include "media/base/geometry.h"

namespace test {

// Puts the library's settings, and natively the doubles, into the state that tests start from: UTF-8, no log file, a
// 32-bit screen drawn in software, in a window that runs while inactive.
void ResetLibrarySettings(varur::Size screen = {640, 480});

class RunningLibrary {
 public:
  // `configure` may change the settings before the start. Throws if the library does not start.
  explicit RunningLibrary(varur::Size screen = {640, 480}, const std::function<void()>& configure = {});
  RunningLibrary(const RunningLibrary&) = delete;
  RunningLibrary& operator=(const RunningLibrary&) = delete;
  ~RunningLibrary();
};

// Pumps messages until the condition holds; false when the time runs out.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30));

}  // namespace test
