/*
 * Runs queued loads on worker threads and carries their calls back to the main thread. Post enters
 * a load in the map and in the waiting set; a worker or the forced thread takes it from there, and
 * Run executes it and then erases it. A load that calls Request sleeps until RunRequests has
 * answered it, so the main thread must keep serving while it waits for loads or threads. One mutex
 * guards the shared state and is released around callbacks.
 */
#include "media/base/load_queue.h"

#include <algorithm>
#include <chrono>

#include "media/base/clock.h"
#include "media/base/scope_exit.h"

namespace varur {
namespace {

constexpr std::size_t kCapacity = 32768;
constexpr std::uint64_t kRequestSliceMicroseconds = 2000;

thread_local bool isOwnThread = false;
thread_local int loadDepth = 0;

// Runs a piece of a load, with the lock released.
auto RunInsideLoad(std::unique_lock<std::mutex>& lock, auto&& function) {
  // Also used for requests on the main thread, so IsInsideLoad is true there while one is being
  // answered.
  lock.unlock();
  ++loadDepth;
  const ScopeExit leave([&] {
    --loadDepth;
    lock.lock();
  });
  return function();
}

}  // namespace

bool LoadQueue::IsOwnThread() { return isOwnThread; }
bool LoadQueue::IsInsideLoad() { return loadDepth > 0; }

bool LoadQueue::Start(int mostRunning) {
  // Threads of an earlier start must be gone before their objects are used again.
  Stop();
  SetMostRunning(mostRunning);
  const auto startWorker = [this](LibThread& worker) {
    return StartThread(worker, &LoadQueue::Work, ThreadPriority::kBelowNormal);
  };
  if (std::ranges::all_of(workers_, startWorker) &&
      StartThread(forcedWorker_, &LoadQueue::WorkOnForced, ThreadPriority::kNormal)) {
    return true;
  }
  Stop();
  return false;
}

bool LoadQueue::StartThread(LibThread& thread, void (LoadQueue::*body)(Lock&), ThreadPriority priority) {
  const auto main = [this, body] {
    isOwnThread = true;
    Lock lock(mutex_);
    (this->*body)(lock);
    --liveThreads_;
    mainThreadWanted_.notify_one();
  };
  if (!thread.Start(main, priority)) return false;
  const Lock lock(mutex_);
  // Counting after the start is early enough, since a thread leaves only once `stopping_` is set.
  ++liveThreads_;
  return true;
}

// Loads under way are finished, and their requests are still answered, or they would never end.
// Loads that wait stay queued.
void LoadQueue::Stop() {
  Lock lock(mutex_);
  stopping_ = true;
  workerWanted_.notify_all();
  loadForced_.notify_all();
  lock.unlock();

  while (!ServeUntil([this] { return liveThreads_ == 0; })) continue;
  for (LibThread& worker : workers_) worker.Close();
  forcedWorker_.Close();
  stopping_ = false;
}

void LoadQueue::SetMostRunning(int count) {
  const Lock lock(mutex_);
  mostRunning_ = std::clamp(count, 1, kWorkerCount);
  workerWanted_.notify_all();
}

bool LoadQueue::Post(AsyncLoadId load, AsyncLoadEntry& entry) {
  const Lock lock(mutex_);
  if (loads_.size() == kCapacity) return false;
  // The time is stored with the load so that Remove and Force can rebuild the same turn. Of loads
  // 7 and 8 added in one millisecond, 8 goes first, as -8 sorts before -7.
  waiting_.insert(TurnOf(load, loads_[load] = {std::move(entry), GetTickMilliseconds()}));
  workerWanted_.notify_one();
  return true;
}

LoadRemoval LoadQueue::Remove(AsyncLoadId load) {
  Lock lock(mutex_);
  const auto found = loads_.find(load);
  if (found == loads_.end()) return LoadRemoval::kNotFound;
  // A load that is no longer waiting has started or has been forced, and can't be withdrawn.
  if (waiting_.erase(TurnOf(load, found->second)) == 0) return LoadRemoval::kRunning;
  AsyncLoadEntry entry = std::move(found->second.entry);
  loads_.erase(found);
  lock.unlock();

  if (entry.dropped) entry.dropped();
  return LoadRemoval::kRemoved;
}

// The threads have stopped.
void LoadQueue::DropAll() {
  while (!waiting_.empty()) Remove(-waiting_.begin()->second);
}

bool LoadQueue::Contains(AsyncLoadId load) {
  const Lock lock(mutex_);
  return loads_.contains(load);
}

int LoadQueue::PendingCount() {
  const Lock lock(mutex_);
  return static_cast<int>(loads_.size());
}

bool LoadQueue::Force(AsyncLoadId load) {
  Lock lock(mutex_);
  const auto found = loads_.find(load);
  if (found == loads_.end() || waiting_.erase(TurnOf(load, found->second)) == 0) return false;
  // With no thread left to take it, the load runs on the calling thread before Force returns.
  if (liveThreads_ == 0 || stopping_) {
    Run(load, lock);
  } else {
    forced_.push_back(load);
    loadForced_.notify_one();
  }
  return true;
}

bool LoadQueue::ServeUntilDone(AsyncLoadId load) {
  return ServeUntil([&] { return !loads_.contains(load); });
}

// A single pass of about a millisecond, so callers repeat it. RunRequests takes the lock itself
// and must come before it is held here.
bool LoadQueue::ServeUntil(const std::function<bool()>& done) {
  RunRequests();
  Lock lock(mutex_);
  mainThreadWanted_.wait_for(lock, std::chrono::milliseconds(1), [&] { return done() || !requests_.empty(); });
  return done();
}

void LoadQueue::Work(Lock& lock) {
  for (;;) {
    workerWanted_.wait(lock, [this] { return stopping_ || (!waiting_.empty() && running_ < mostRunning_); });
    if (stopping_) return;
    Run(-waiting_.extract(waiting_.begin()).value().second, lock);
  }
}

void LoadQueue::WorkOnForced(Lock& lock) {
  for (;;) {
    loadForced_.wait(lock, [this] { return stopping_ || !forced_.empty(); });
    // Forced loads are finished even when stopping, since they have left the waiting set and
    // DropAll would not find them.
    if (forced_.empty()) return;
    const AsyncLoadId load = forced_.front();
    forced_.pop_front();
    Run(load, lock);
    // The finished load may have kept the running count at its limit, and this thread takes no
    // waiting load itself.
    workerWanted_.notify_one();
  }
}

void LoadQueue::Run(AsyncLoadId load, Lock& lock) {
  ++running_;
  // The entry is destroyed outside the lock too, since what it owns may do anything on its way out.
  RunInsideLoad(lock, [&entry = loads_.at(load).entry] { std::exchange(entry, {}).run(); });
  --running_;
  loads_.erase(load);
  mainThreadWanted_.notify_one();
}

int LoadQueue::Request(const std::function<int()>& function) {
  // Lives on this thread's stack while the queue holds a pointer to it, so the function must not
  // return before the result is there.
  MainThreadRequest request{function};
  Lock lock(mutex_);
  requests_.push_back(&request);
  mainThreadWanted_.notify_one();

  --running_;
  workerWanted_.notify_one();
  requestAnswered_.wait(lock, [&] { return request.result.has_value(); });
  // The limit is not checked again, so the count may exceed it for a while; workers then take
  // nothing new.
  ++running_;
  return *request.result;
}

void LoadQueue::RunRequests() {
  Lock lock(mutex_);
  if (requests_.empty()) return;
  const std::uint64_t start = GetTickMicroseconds();
  do {
    MainThreadRequest& request = *requests_.front();
    requests_.pop_front();
    request.result = RunInsideLoad(lock, request.function);
    // All requesters share one condition, so all are woken and each looks for its own result.
    requestAnswered_.notify_all();
  } while (!requests_.empty() && GetTickMicroseconds() - start <= kRequestSliceMicroseconds);
}

}  // namespace varur
