// The loading threads, and the calls that they hand to the main thread. Loads that fill handles go through
// LoadHandle (handle.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

#include "media/base/tracked.h"

namespace varur {

// The calling thread becomes the main thread. Loads can be queued from then on, and run once the threads are started.
int InitializeAsyncLoad();
int StartAsyncLoadThreads(int logicalProcessors);
// Waits for the loads that run. Those still queued are dropped by TerminateAsyncLoad.
void StopAsyncLoadThreads();
int TerminateAsyncLoad();

// How many loads may run at once, 1 to 32. By default one processor is left to the main thread.
void SetAsyncLoadThreadCount(int count);

// The switch that the public load functions read.
void EnableAsyncLoad(bool enabled);
bool IsAsyncLoadEnabled();

// Before InitializeAsyncLoad the main thread is the one that started the program.
bool IsOnMainThread();
bool IsOnLoadThread();
// True on a loading thread, and on the main thread while it runs a call for one.
bool IsInsideLoad();

// Never reused, so a stale one names no load.
using AsyncLoadId = std::int64_t;

struct AsyncLoadEntry {
  TrackedFunction<void()> run;
  // Optional. Called with the load's id before any thread can run it.
  TrackedFunction<void(AsyncLoadId)> queued;
  // Optional. Called in place of `run` when the load is dropped or cannot be queued.
  TrackedFunction<void()> dropped;
};

// Nothing when the queue is full or not initialised.
std::optional<AsyncLoadId> PostAsyncLoadData(AsyncLoadEntry entry);

enum class LoadRemoval { kRemoved, kNotFound, kRunning };
LoadRemoval RemoveAsyncLoadData(AsyncLoadId load);

// Queued and running loads.
int GetPendingAsyncLoadCount();

// Main thread only. Runs the load ahead of the others, or waits for it. -1 when there is no such load.
int CompleteAsyncLoadNow(AsyncLoadId load);

// Main thread only. Serves the loading threads for about 2 ms at most; every wait for a load must keep calling it.
int RunMainThreadRequests();

// Loading threads only (-1 on others). Waits until the main thread has run the function, and returns its result.
int RequestMainThreadCall(const std::function<int()>& function);

// Calls the function through the main thread when on a loading thread, and directly otherwise.
template <typename Function>
auto RunOnMainThread(Function&& function) {
  using Result = std::decay_t<decltype(function())>;
  if (!IsOnLoadThread()) return function();
  if constexpr (std::is_void_v<Result>) {
    RequestMainThreadCall([&] { return function(), 0; });
  } else {
    std::optional<Result> result;
    RequestMainThreadCall([&] { return result.emplace(function()), 0; });
    return Result(std::move(*result));
  }
}

}  // namespace varur
