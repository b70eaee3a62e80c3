/*
 * Runs a function on a thread that first waits at a gate. Create starts the thread with the gate
 * closed, Resume opens it to run the function, and Close opens it to cancel if it is still closed,
 * then joins.
 */
#include "media/base/thread.h"

#include <system_error>
#include <utility>

#include "media/base/platform.h"

namespace varur {

int LogicalProcessorCount() {
  static const int count = platform::ProcessorCount();
  return count;
}

bool LibThread::Create(TrackedFunction<void()> function) {
  Close();
  // Set before the thread exists, so it cannot see the gate left open by an earlier one.
  gate_ = Gate::kClosed;
  try {
    thread_ = std::thread([this, body = std::move(function)]() mutable {
      if (WaitAtGate() == Gate::kRun) body();
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

bool LibThread::Resume() { return OpenGate(Gate::kRun); }

bool LibThread::Start(TrackedFunction<void()> function, ThreadPriority priority) {
  if (!Create(std::move(function))) return false;
  SetPriority(priority);
  return Resume();
}

void LibThread::SetPriority(ThreadPriority priority) {
  if (HasHandle()) platform::SetPriority(thread_, priority);
}

void LibThread::Close() {
  if (!HasHandle()) return;
  // Without this, joining a thread that was never resumed would wait forever. After Resume it
  // changes nothing.
  OpenGate(Gate::kCancel);
  // A fatal error ends the library from whichever thread meets it, and a thread cannot wait for itself.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

bool LibThread::OpenGate(Gate how) {
  const std::scoped_lock lock(mutex_);
  // The gate opens once per Create, so the first of Resume and Close decides.
  if (!HasHandle() || gate_ != Gate::kClosed) return false;
  gate_ = how;
  opened_.notify_one();
  return true;
}

LibThread::Gate LibThread::WaitAtGate() {
  std::unique_lock lock(mutex_);
  opened_.wait(lock, [this] { return gate_ != Gate::kClosed; });
  return gate_;
}

}  // namespace varur
