/*
 * A background thread looks through the top-level dialogs every 200 ms and answers the message
 * boxes of the watched processes. What it finds reaches the test through one shared, locked
 * record: either a test failure, or a text queued for ExpectDialog. The events tell the thread to
 * stop and tell the destructor that it has stopped.
 */
#include "support/harness/win/dialog_watch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <mutex>
#include <set>
#include <stdexcept>

#include "support/harness/win/host.h"

namespace test {
namespace {

constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kWineMessageBoxTextId = 100;

// The lock guards every other field, since the watch thread and the test's thread both use them.
struct Shared {
  std::mutex lock;
  std::set<DWORD> processes{GetCurrentProcessId()};
  std::set<HWND> answered;
  bool expected = false;
  std::deque<std::string> texts;
} shared;

std::string TextOf(HWND window) {
  wchar_t text[4096];
  // This reads the stored caption without sending the window a message, so a busy window cannot
  // block the watch while it holds the lock.
  const int length = InternalGetWindowText(window, text, std::ssize(text));
  // One UTF-16 unit needs at most three bytes of UTF-8, so the buffer is large enough before it is
  // cut to size.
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
  // A box can still be open at the next look, and must not be reported twice.
  if (!shared.answered.insert(dialog).second) return;

  const std::string text = TextOf(dialog) + "\n" + TextOf(MessageLabel(dialog));
  if (shared.expected) {
    shared.texts.push_back(text);
  } else {
    ADD_FAILURE() << "An unexpected message box opened: " << text;
  }
  // A box with a No button is answered No, others OK. The message is posted, not sent, so the
  // watch does not wait for the box to handle it.
  PostMessageW(dialog, WM_COMMAND, GetDlgItem(dialog, IDNO) ? IDNO : IDOK, 0);
}

constexpr DWORD kPauseMs = 200;

void Watch(HANDLE stop, HANDLE stopped) {
  while (WaitForSingleObject(stop, kPauseMs) == WAIT_TIMEOUT)
    for (HWND dialog = nullptr; (dialog = FindWindowExW(nullptr, dialog, L"#32770", nullptr));) Answer(dialog);
  if (!stopped) return;
  SetEvent(stopped);
  Sleep(INFINITE);
}

}  // namespace

DialogWatch::DialogWatch(End end)
    : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      stopped_(end == End::kWithProgram ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr) {
  if (!stop_ || (end == End::kWithProgram && !stopped_))
    throw std::runtime_error("cannot make the dialog watch's event");
  thread_ = std::thread([stop = stop_, stopped = stopped_] { Watch(stop, stopped); });
}

DialogWatch::~DialogWatch() {
  SetEvent(stop_);
  if (stopped_) {
    // After this the thread only sleeps and no longer touches either event, so both handles can be
    // closed.
    WaitForSingleObject(stopped_, INFINITE);
    thread_.detach();
    CloseHandle(stopped_);
  } else {
    thread_.join();
  }
  CloseHandle(stop_);
}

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
  // The lock is taken afresh for each try, which lets the watch thread add a text in between.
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
