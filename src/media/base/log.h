// The library's log, "Log.txt". Any thread may write to it at any time; it opens on first use.
//
// The text functions write what they are given, so a text without "\n" leaves its line open. The format functions add
// the line break. All return 0, or -1 when the log cannot be opened.
#pragma once

#include <functional>
#include <string_view>

#include "media/text/format.h"

namespace varur {

int AddLogTextU16(std::u16string_view text);
int AddLogText(std::string_view text);   // In the current character code.
int AddLogTextA(std::string_view text);  // In Shift-JIS.

// For `return AddLogTextFail(...)`: always -1.
int AddLogTextFail(std::string_view text);
int AddLogTextFail(std::u16string_view text);

// A code other than 0 becomes the library's last error and makes the result -1.
int AddLogTextU16WithError(int errorCode, std::u16string_view text);

template <typename... Arguments>
int AddLogFormatU16(std::u16string_view format, const Arguments&... arguments) {
  return AddLogTextU16(Format(format, arguments...) + u'\n');
}

template <typename... Arguments>
int AddLogFormatU16WithError(int errorCode, std::u16string_view format, const Arguments&... arguments) {
  return AddLogTextU16WithError(errorCode, Format(format, arguments...) + u'\n');
}

// The indentation is shared by all threads.
void IndentLog();
void UnindentLog();

class [[nodiscard]] LogIndent {
 public:
  LogIndent() { IndentLog(); }
  LogIndent(const LogIndent&) = delete;
  LogIndent& operator=(const LogIndent&) = delete;
  ~LogIndent() { UnindentLog(); }
};

void SetLogOutputEnabled(bool enabled);

// Every opening starts the file anew, in the folder that was current at the first one.
int OpenLogFile();
void CloseLog();

// While a listener is set it receives each text, as given, in place of the file. It runs under the log's lock.
void SetLogListener(std::function<void(std::u16string_view)> listener);

}  // namespace varur
