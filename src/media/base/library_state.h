// What every module may know about the library as a whole: the quit request, the last error, and the two ways up to
// its pump and its end.
#pragma once

#include <string>
#include <string_view>

#include "media/text/format.h"

namespace varur {

// Set once the quit message has come or the main window is gone. Nothing is presented while it is set.
bool GetQuitRequest();
void SetQuitRequest();
void ClearQuitRequest();

struct LastErrorInfo {
  int code = 0;
  std::string text;  // In the current character code, at most 8,191 bytes.
};

LastErrorInfo GetLastErrorInfo();
void SetLastErrorInfo(int code, std::string_view text = {});

// Connected by the library's start-up. Either may be null.
struct LibraryHooks {
  int (*pump)() = nullptr;
  void (*shutdown)() = nullptr;
};

void SetLibraryHooks(LibraryHooks hooks);

// One pass of the message pump, for code that waits: 0, or -1 once the program is to end.
int PumpWhileWaiting();

// Logs the text, ends the library and exits the process with code -1.
[[noreturn]] void AbortLibrary(std::u16string_view text);

template <typename... Arguments>
[[noreturn]] void FailWithFormat(std::u16string_view format, const Arguments&... arguments) {
  AbortLibrary(Format(format, arguments...));
}

}  // namespace varur
