/*
 * Keeps one growing text and a flag that is reset by reading it. Clearing sets the flag too, so a
 * reader also learns of an emptied log.
 */
#include "runtime/support/debug_log.h"

#include <utility>

#include "runtime/support/text_encoding.h"

namespace kest {
namespace {

std::string logText;
bool logChanged = false;

}  // namespace

void AddDebugLogLine(std::string_view line) {
  logText.append(Utf8ToLocaleText(line)).append("\r\n");
  logChanged = true;
}

void ClearDebugLog() {
  logText.clear();
  logChanged = true;
}

const std::string& DebugLogText() { return logText; }

bool TakeDebugLogChange() { return std::exchange(logChanged, false); }

}  // namespace kest
