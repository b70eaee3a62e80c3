#include "media/base/library_state.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "media/base/async_load.h"
#include "media/base/log.h"

namespace varur {
namespace {

std::atomic<bool> quitRequested;
LibraryHooks libraryHooks;

std::mutex lastErrorMutex;
LastErrorInfo lastError;
// Of the text with its terminator.
constexpr std::size_t kLastErrorBytes = 8192;

}  // namespace

bool GetQuitRequest() { return quitRequested; }
void SetQuitRequest() { quitRequested = true; }
void ClearQuitRequest() { quitRequested = false; }

LastErrorInfo GetLastErrorInfo() {
  const std::scoped_lock lock(lastErrorMutex);
  return lastError;
}

void SetLastErrorInfo(int code, std::string_view text) {
  const std::scoped_lock lock(lastErrorMutex);
  lastError = {code, std::string(text.substr(0, kLastErrorBytes - 1))};
}

void SetLibraryHooks(LibraryHooks hooks) { libraryHooks = hooks; }

int PumpWhileWaiting() { return libraryHooks.pump ? libraryHooks.pump() : 0; }

void AbortLibrary(std::u16string_view text) {
  AddLogTextU16(text);
  AddLogTextU16(u"\n");
  // Taken out first, in case the shutdown itself aborts. It waits for the running loads, so a load cannot call it.
  const auto shutdown = std::exchange(libraryHooks.shutdown, nullptr);
  if (shutdown && !IsInsideLoad()) shutdown();
  std::_Exit(-1);
}

}  // namespace varur
