// The machinery behind async_load.h: the queued loads, the threads that run them and their calls to the main thread.
#pragma once

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

#include "media/base/async_load.h"
#include "media/base/thread.h"
#include "media/base/tracked.h"

namespace varur {

// There are many more workers than may run at once, so that those waiting for the main thread hold up no other load.
// One further thread runs the loads that the main thread is waiting for. No callback runs under the lock.
class LoadQueue : public TrackedObject {
 public:
  LoadQueue() = default;
  ~LoadQueue() { Stop(); }

  static bool IsOwnThread();
  static bool IsInsideLoad();

  bool Start(int mostRunning);
  void Stop();
  void SetMostRunning(int count);

  // False, and the entry is left alone, when the queue is full.
  bool Post(AsyncLoadId load, AsyncLoadEntry& entry);
  LoadRemoval Remove(AsyncLoadId load);
  void DropAll();
  bool Contains(AsyncLoadId load);
  int PendingCount();

  // Starts a waiting load now, whatever else runs. False when it had started already.
  bool Force(AsyncLoadId load);
  // Runs requests and waits a moment. True once the load is over.
  bool ServeUntilDone(AsyncLoadId load);

  int Request(const std::function<int()>& function);
  void RunRequests();

 private:
  static constexpr int kWorkerCount = 32;

  using Lock = std::unique_lock<std::mutex>;
  // The earliest millisecond goes first, and within one the latest load.
  using Turn = std::pair<int, AsyncLoadId>;

  struct Load {
    AsyncLoadEntry entry;
    int timeAdded = 0;
  };

  struct MainThreadRequest {
    const std::function<int()>& function;
    std::optional<int> result;
  };

  static Turn TurnOf(AsyncLoadId id, const Load& load) { return {load.timeAdded, -id}; }

  bool StartThread(LibThread& thread, void (LoadQueue::*body)(Lock&), ThreadPriority priority);
  void Work(Lock& lock);
  void WorkOnForced(Lock& lock);
  void Run(AsyncLoadId load, Lock& lock);
  bool ServeUntil(const std::function<bool()>& done);

  std::mutex mutex_;
  std::condition_variable workerWanted_;
  std::condition_variable loadForced_;
  std::condition_variable requestAnswered_;
  std::condition_variable mainThreadWanted_;

  TrackedMap<AsyncLoadId, Load> loads_{TrackedAllocator<Load>()};  // Waiting and running.
  TrackedSet<Turn> waiting_{TrackedAllocator<Turn>()};
  TrackedDeque<AsyncLoadId> forced_{TrackedAllocator<AsyncLoadId>()};
  TrackedDeque<MainThreadRequest*> requests_{TrackedAllocator<MainThreadRequest*>()};
  int mostRunning_ = 1;
  int running_ = 0;  // Loads that are not waiting for the main thread.
  int liveThreads_ = 0;
  bool stopping_ = false;

  std::array<LibThread, kWorkerCount> workers_;
  LibThread forcedWorker_;
};

}  // namespace varur
