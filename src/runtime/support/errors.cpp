/*
 * Passes calls on to the current reporter. Each scope remembers the reporter before it and puts
 * that back at its end, so scopes must end in the reverse order of their creation. With none set,
 * a message box counts as not confirmed.
 */
#include "runtime/support/errors.h"

#include <utility>

namespace kest {
namespace {

constinit ErrorReporter* currentReporter = nullptr;

}  // namespace

ScopedErrorReporter::ScopedErrorReporter(ErrorReporter& reporter)
    : previous_(std::exchange(currentReporter, &reporter)) {}

ScopedErrorReporter::~ScopedErrorReporter() { currentReporter = previous_; }

void ShowErrorWindow(std::string_view message, std::string_view location, std::string_view extra, FlushSaves flush) {
  if (!currentReporter) return;
  currentReporter->ShowErrorWindow({std::string(message), std::string(location), std::string(extra), flush});
}

bool ShowMessageBox(std::string_view text, std::string_view title, BoxButtons buttons) {
  return currentReporter && currentReporter->ShowMessageBox(text, title, buttons);
}

std::string GetErrorLocationText() { return currentReporter ? currentReporter->GetErrorLocationText() : ""; }

}  // namespace kest
