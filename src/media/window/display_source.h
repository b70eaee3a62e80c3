// What the platform tells about its monitors. See displays.h for the table that is built from it.
#pragma once

#include <optional>
#include <vector>

#include "media/window/displays.h"

namespace varur::display_source {

struct Survey {
  std::vector<MonitorInfo> monitors;  // with every mode as reported, repeats and shallow ones too
  int deviceCount = 0;
  bool asksDpi = false;  // the system has the per-monitor DPI query, whatever each monitor answered
};

Survey SurveyMonitors();
std::optional<Point> CursorPosition();

// 0 when unknown.
int MainWindowRefreshRate();

}  // namespace varur::display_source
