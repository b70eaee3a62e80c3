// The library's threads.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "media/base/tracked.h"

namespace varur {

enum class ThreadPriority { kLowest, kBelowNormal, kNormal, kHighest, kTimeCritical };

int LogicalProcessorCount();

// A thread that starts suspended and is waited for when this object goes. Tell its function to return first.
class LibThread {
 public:
  LibThread() = default;
  LibThread(const LibThread&) = delete;
  LibThread& operator=(const LibThread&) = delete;
  ~LibThread() { Close(); }

  // False when the system gives no thread. The function does not run until Resume.
  [[nodiscard]] bool Create(TrackedFunction<void()> function);
  // False when there is no thread or it was resumed before.
  bool Resume();
  // Create, SetPriority and Resume in one step.
  [[nodiscard]] bool Start(TrackedFunction<void()> function, ThreadPriority priority = ThreadPriority::kNormal);

  void SetPriority(ThreadPriority priority);
  bool HasHandle() const { return thread_.joinable(); }

  // Waits for the function to return. A thread that was never resumed ends without running it.
  void Close();

 private:
  enum class Gate { kClosed, kRun, kCancel };

  bool OpenGate(Gate how);
  Gate WaitAtGate();

  std::mutex mutex_;
  std::condition_variable opened_;
  Gate gate_ = Gate::kClosed;
  std::thread thread_;
};

}  // namespace varur
