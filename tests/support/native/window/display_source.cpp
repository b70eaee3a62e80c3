// Two monitors side by side, of which the second is the primary one and holds the cursor. The system has the DPI
// query, which the first monitor does not answer.
#include "media/window/display_source.h"

namespace varur::display_source {

Survey SurveyMonitors() {
  constexpr DisplayModeEntry kSmall{{1280, 1024}, 32, 60};
  constexpr DisplayModeEntry kLarge{{1920, 1080}, 32, 60};
  constexpr DisplayModeEntry kVga{{640, 480}, 32, 60};
  return {{{.area = {-1280, 0, 0, 1024}, .desktop = kSmall, .deviceName = u"LEFT", .modes = {kSmall}},
           {.primary = true,
            .dpi = {96, 96},
            .area = {0, 0, 1920, 1080},
            .desktop = kLarge,
            .deviceName = u"MAIN",
            .modes = {{{640, 480}, 8, 60}, kVga, kVga, kLarge}}},
          2,
          true};
}

std::optional<Point> CursorPosition() { return Point{0, 0}; }

int MainWindowRefreshRate() { return 60; }

}  // namespace varur::display_source
