// Stands in for the shell's error window and message boxes while it lives, and keeps what they would have shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/support/errors.h"

namespace test {

class ErrorRecorder final : public kest::ErrorReporter {
 public:
  struct Box {
    std::string text;
    std::string title;
    kest::BoxButtons buttons;
  };

  void ShowErrorWindow(const kest::ErrorReport& report) override {
    windows.push_back(report);
    if (whileShown) whileShown();
  }

  bool ShowMessageBox(std::string_view text, std::string_view title, kest::BoxButtons buttons) override {
    boxes.push_back({std::string(text), std::string(title), buttons});
    return boxAnswer;
  }

  std::string GetErrorLocationText() override { return location; }

  // Every text shown so far, one per line: windows first, then boxes. Empty when nothing was.
  std::string Text() const {
    std::string text;
    for (const auto& window : windows) text += window.message + '\n' + window.location + '\n' + window.extra + '\n';
    for (const auto& box : boxes) text += box.title + '\n' + box.text + '\n';
    return text;
  }

  std::vector<kest::ErrorReport> windows;
  std::vector<Box> boxes;

  std::string location = "<location>";
  bool boxAnswer = true;
  std::function<void()> whileShown;

 private:
  kest::ScopedErrorReporter installed_{*this};
};

}  // namespace test
