// How any part of the runtime tells the player that something went wrong. The shell does the showing.
#pragma once

#include <string>
#include <string_view>

namespace kest {

// Whether saves that are still pending are written before the window holds the game.
enum class FlushSaves : bool { kNo, kYes };

enum class BoxButtons { kOk, kOkCancel, kYesNo };

// The three lines of the error window, already looked up and filled in.
struct ErrorReport {
  std::string message;
  std::string location;
  std::string extra;
  FlushSaves flush = FlushSaves::kYes;
};

class ErrorReporter {
 public:
  virtual void ShowErrorWindow(const ErrorReport& report) = 0;
  // True when the player answered OK or Yes.
  virtual bool ShowMessageBox(std::string_view text, std::string_view title, BoxButtons buttons) = 0;
  virtual std::string GetErrorLocationText() = 0;

 protected:
  ~ErrorReporter() = default;
};

// Sends the calls below to `reporter` while this object lives. Without one they do nothing.
class ScopedErrorReporter {
 public:
  explicit ScopedErrorReporter(ErrorReporter& reporter);
  ScopedErrorReporter(const ScopedErrorReporter&) = delete;
  ScopedErrorReporter& operator=(const ScopedErrorReporter&) = delete;
  ~ScopedErrorReporter();

 private:
  ErrorReporter* previous_;
};

// The in-game band over the frozen screen; returns once the player dismisses it. Main thread only, like the rest.
void ShowErrorWindow(std::string_view message, std::string_view location = {}, std::string_view extra = {},
                     FlushSaves flush = FlushSaves::kYes);

// A system message box, for failures outside play: start-up, data files, settings.
bool ShowMessageBox(std::string_view text, std::string_view title, BoxButtons buttons = BoxButtons::kOk);

// Names the event and line being run.
std::string GetErrorLocationText();

}  // namespace kest
