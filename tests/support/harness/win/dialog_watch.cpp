#include "support/harness/win/dialog_watch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>

#include "support/harness/win/host.h"

namespace test {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kWineMessageBoxTextId = 100;

struct Shared {
  std::mutex lock;
  std::set<DWORD> processes{GetCurrentProcessId()};
  std::set<HWND> answered;
  bool expected = false;
  std::deque<std::string> texts;
} shared;

std::string TextOf(HWND window) {
  wchar_t text[4096];
  const int length = InternalGetWindowText(window, text, std::ssize(text));
  std::string utf8(length * 3, '\0');
  utf8.resize(WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), std::ssize(utf8), nullptr, nullptr));
  return utf8;
}

// The label of a message box; other dialogs have none.
HWND MessageLabel(HWND dialog) {
  HWND label = GetDlgItem(dialog, kMessageBoxTextId);
  return label ? label : GetDlgItem(dialog, kWineMessageBoxTextId);
}

void Answer(HWND dialog) {
  DWORD process = 0;
  GetWindowThreadProcessId(dialog, &process);
  const std::scoped_lock guard(shared.lock);
  if (!shared.processes.contains(process) || !IsWindowVisible(dialog) || !MessageLabel(dialog)) return;
  if (!shared.answered.insert(dialog).second) return;

  const std::string text = TextOf(dialog) + "\n" + TextOf(MessageLabel(dialog));
  if (shared.expected) {
    shared.texts.push_back(text);
  } else {
    ADD_FAILURE() << "An unexpected message box opened: " << text;
  }
  PostMessageW(dialog, WM_COMMAND, GetDlgItem(dialog, IDNO) ? IDNO : IDOK, 0);
}

void Watch(std::stop_token stop) {
  std::mutex lock;
  std::unique_lock guard(lock);
  std::condition_variable_any pause;
  while (!pause.wait_for(guard, stop, std::chrono::milliseconds(200), [&] { return stop.stop_requested(); }))
    for (HWND dialog = nullptr; (dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr));) Answer(dialog);
}

}  // namespace

DialogWatch::DialogWatch() : thread_(Watch) {}

ExpectDialog::ExpectDialog() {
  const std::scoped_lock guard(shared.lock);
  shared.expected = true;
}

ExpectDialog::~ExpectDialog() {
  const std::scoped_lock guard(shared.lock);
  shared.expected = false;
  shared.texts.clear();
}

std::string ExpectDialog::Text() {
  std::string text;
  WaitUntil([&] {
    const std::scoped_lock guard(shared.lock);
    if (shared.texts.empty()) return false;
    text = shared.texts.front();
    shared.texts.pop_front();
    return true;
  });
  return text;
}

void WatchDialogsOf(unsigned long processId) {
  const std::scoped_lock guard(shared.lock);
  shared.processes.insert(processId);
}

}  // namespace test
