// The text of the debug window, to which errors and the game's debug output are added. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// UTF-8. Adds CR LF.
void AddDebugLogLine(std::string_view line);
void ClearDebugLog();

const std::string& DebugLogText();

// Whether the text has changed since the last call.
bool TakeDebugLogChange();

}  // namespace kest
