// The text of the debug window, to which errors and the game's debug output are added. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// Takes UTF-8 and keeps it in the game's code page, as "DebugLog.txt" holds it. Adds CR LF.
void AddDebugLogLine(std::string_view line);
void ClearDebugLog();

// In the game's code page.
const std::string& DebugLogText();

// Whether the text has changed since the last call.
bool TakeDebugLogChange();

}  // namespace kest
