/*
 * Starts a Windows program and keeps its process handle until the object dies. The handle answers
 * whether the program runs and how it ended, while the process id serves to find its windows and
 * to put its message boxes under the dialog watch.
 */
#include "support/harness/win/program.h"

#include <windows.h>

#include <stdexcept>

#include "support/harness/win/dialog_watch.h"
#include "support/harness/win/host.h"

namespace test {
namespace {

constexpr ATOM kDialogClass = 32770;

// Goes through the top-level windows, continuing each search after the window found last.
HWND MainWindowOf(DWORD processId) {
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, nullptr));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window) && GetClassWord(window, GCW_ATOM) != kDialogClass) return window;
  }
  return nullptr;
}

}  // namespace

Program::Program(const std::filesystem::path& executable, const std::wstring& arguments) {
  // The quotes keep a path with spaces together as the first argument.
  std::wstring line = L"\"" + std::filesystem::absolute(executable).wstring() + L"\" " + arguments;
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION started;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
    throw std::runtime_error("cannot start " + executable.string());
  // The process handle stays open, so the exit code can be read after the end and the id is not
  // given to another process meanwhile.
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  id_ = started.dwProcessId;
  WatchDialogsOf(id_);
}

Program::~Program() {
  Kill();
  CloseHandle(process_);
}

void* Program::Window() const {
  HWND window = nullptr;
  // The wait also stops when the program ends, so a crash at start-up is reported without waiting
  // out the limit.
  WaitUntil([&] { return (window = MainWindowOf(id_)) || !Running(); });
  if (!window) throw std::runtime_error("the program shows no window");
  return window;
}

bool Program::Running() const { return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

std::optional<int> Program::ExitCode() const {
  DWORD code = 0;
  if (!WaitUntil([&] { return !Running(); }) || !GetExitCodeProcess(process_, &code)) return std::nullopt;
  return static_cast<int>(code);
}

void Program::Kill() {
  TerminateProcess(process_, 1);
  // TerminateProcess returns before the process is gone, so this waits for the actual end.
  WaitForSingleObject(process_, INFINITE);
}

}  // namespace test
