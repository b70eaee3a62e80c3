/*
 * Sends text to a listener if there is one, otherwise to a UTF-8 file and the debugger. The other
 * logging functions pass their text to AddLogTextU16, which opens the file when needed and puts a
 * prefix at the start of a line. The shared state is guarded by a recursive lock, which
 * AddLogTextU16 already holds when it calls OpenLogFile. After CloseLog the next text opens the
 * log again, and that replaces the old file.
 */
#include "media/base/log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "media/base/clock.h"
#include "media/base/library_state.h"
#include "media/base/lock.h"
#include "media/base/platform.h"
#include "media/text/convert.h"

namespace varur {
namespace {

// Nothing here uses the tracked allocator, which logs while it holds its own locks.
struct LogState {
  TracedCriticalSection lock;
  std::function<void(std::u16string_view)> listener;
  std::filesystem::path path;
  bool enabled = true;
  bool open = false;
  bool lineContinues = false;
  int startTick = 0;
  int indent = 0;
};

// Never destroyed: other static objects may log from their destructors.
LogState& State() {
  static auto& state = *new LogState;
  return state;
}

// Turns LF into CR LF, until a line break shows that the text has them already.
std::u16string WithCarriageReturns(std::u16string_view text) {
  // "a\nb" becomes "a\r\nb", but everything from the first CR LF on is copied unchanged.
  const std::size_t firstPair = std::min(text.find(u"\r\n"), text.size());
  std::u16string result;
  for (const char16_t unit : text.substr(0, firstPair)) {
    if (unit == '\n') result += u'\r';
    result += unit;
  }
  return result.append(text.substr(firstPair));
}

std::u16string LinePrefix(const LogState& log) {
  if (log.lineContinues) return {};
  // The mask keeps the elapsed time from turning negative. After 1500 ms at indent 2 the prefix is
  // "1500:" and two tabs.
  return Format(u"%d:", (GetTickMilliseconds() - log.startTick) & 0x7FFFFFFF).append(log.indent, u'\t');
}

}  // namespace

int OpenLogFile() {
  LogState& log = State();
  const ScopedLock lock(log.lock);
  if (log.open || !log.enabled) return 0;

  std::error_code ignored;
  if (log.path.empty()) log.path = std::filesystem::current_path(ignored) / "Log.txt";
  std::filesystem::remove(log.path, ignored);
  // The file starts with the UTF-8 byte order mark; failing to write it counts as failing to open.
  if (!(std::ofstream(log.path, std::ios::binary) << "\xEF\xBB\xBF")) return -1;

  log.open = true;
  log.lineContinues = false;
  log.startTick = GetTickMilliseconds();
  log.indent = 0;
  return 0;
}

void CloseLog() {
  const ScopedLock lock(State().lock);
  State().open = false;
}

int AddLogTextU16(std::u16string_view text) {
  LogState& log = State();
  const ScopedLock lock(log.lock);
  // The listener gets the bare text, even while output is disabled. It runs under the lock, and
  // logging from inside it calls it again.
  if (log.listener) {
    log.listener(text);
    return 0;
  }
  if (!log.enabled) return 0;
  if (OpenLogFile() < 0) return -1;

  const std::u16string entry = LinePrefix(log) + WithCarriageReturns(text);
  // "a" followed by "b\n" thus shares one line and one prefix.
  log.lineContinues = !entry.ends_with('\n');
  // The file is closed after every text, so that a crash loses none.
  std::ofstream(log.path, std::ios::binary | std::ios::app) << Utf16ToUtf8(entry);
  platform::WriteToDebugger(entry);
  return 0;
}

int AddLogText(std::string_view text) { return AddLogTextU16(ToUtf16(text)); }
int AddLogTextA(std::string_view text) { return AddLogTextU16(ToUtf16(text, CharCodeFormat::kShiftJis)); }

int AddLogTextFail(std::string_view text) { return AddLogTextFail(ToUtf16(text)); }

int AddLogTextFail(std::u16string_view text) {
  AddLogTextU16(text);
  return -1;
}

int AddLogTextU16WithError(int errorCode, std::u16string_view text) {
  // Code 0 means no error: the last error stays as it was and the result is not forced to -1.
  if (errorCode == 0) return AddLogTextU16(text);
  SetLastErrorInfo(errorCode, FromUtf16(text));
  return AddLogTextFail(text);
}

void IndentLog() {
  const ScopedLock lock(State().lock);
  ++State().indent;
}

void UnindentLog() {
  const ScopedLock lock(State().lock);
  // Surplus calls are ignored, as a negative indent would become a huge tab count.
  if (State().indent > 0) --State().indent;
}

void SetLogOutputEnabled(bool enabled) {
  const ScopedLock lock(State().lock);
  State().enabled = enabled;
}

void SetLogListener(std::function<void(std::u16string_view)> listener) {
  const ScopedLock lock(State().lock);
  State().listener = std::move(listener);
}

}  // namespace varur
