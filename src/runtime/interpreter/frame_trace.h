// Spells out which event has called which, for error messages and for games that ask.
#pragma once

#include <string>

#include "runtime/world/interpreter_frame.h"

namespace kest {

enum class TraceOrder { kFromInnermost, kFromOutermost };

// The chain of calls that begins with `outermost`, one frame to a line.
std::string GetFrameTraceText(const InterpreterFrame& outermost, TraceOrder order);

}  // namespace kest
