// Names the place in an event where something happened, for error messages and the debug displays.
#pragma once

#include <string>

#include "runtime/world/interpreter_frame.h"

namespace kest {

// An event that does not apply is -1.
struct RunLocation {
  int mapEventId = -1;
  int commonEventId = -1;
  int line = 0;
};

enum class TraceOrder { kFromInnermost, kFromOutermost };

// The chain of calls that begins with `outermost`, one frame to a line.
std::string GetFrameTraceText(const InterpreterFrame& outermost, TraceOrder order);

}  // namespace kest
