/*
 * Holds the single LoadQueue and guards access to it, so that calls made while there is none fail
 * or do nothing. A posted load gets an id, is announced through its queued callback and then waits
 * for a loading thread. Work that such a thread needs done on the main thread comes back as a
 * request, served by RunMainThreadRequests or while CompleteAsyncLoadNow waits.
 */
#include "media/base/async_load.h"

#include <atomic>
#include <memory>
#include <thread>

#include "media/base/library_state.h"
#include "media/base/load_queue.h"
#include "media/base/log.h"

namespace varur {
namespace {

std::unique_ptr<LoadQueue> queue;
std::atomic<std::thread::id> mainThread = std::this_thread::get_id();
std::atomic<AsyncLoadId> nextLoadId;
std::atomic<bool> asyncLoadEnabled;
std::optional<int> chosenThreadCount;

}  // namespace

int InitializeAsyncLoad() {
  if (queue) return -1;
  AddLogTextU16(u"非同期読み込み処理の初期化...");
  mainThread = std::this_thread::get_id();
  queue.reset(new LoadQueue);
  AddLogTextU16(u"成功\n");
  return 0;
}

int StartAsyncLoadThreads(int logicalProcessors) {
  // A count set earlier wins; otherwise 8 logical processors give 7.
  return queue && queue->Start(chosenThreadCount.value_or(logicalProcessors - 1)) ? 0 : -1;
}

void StopAsyncLoadThreads() {
  if (queue) queue->Stop();
}

int TerminateAsyncLoad() {
  if (!queue) return -1;
  // The running loads have to finish before the queued ones are dropped and the queue is
  // destroyed.
  queue->Stop();
  queue->DropAll();
  queue.reset();
  return 0;
}

void SetAsyncLoadThreadCount(int count) {
  // Remembered even without a queue, so that a count chosen early applies when the threads start.
  chosenThreadCount = count;
  if (queue) queue->SetMostRunning(count);
}

void EnableAsyncLoad(bool enabled) { asyncLoadEnabled = enabled; }
bool IsAsyncLoadEnabled() { return asyncLoadEnabled; }

bool IsOnMainThread() { return std::this_thread::get_id() == mainThread; }
bool IsOnLoadThread() { return LoadQueue::IsOwnThread(); }
bool IsInsideLoad() { return LoadQueue::IsInsideLoad(); }

std::optional<AsyncLoadId> PostAsyncLoadData(AsyncLoadEntry entry) {
  const AsyncLoadId load = nextLoadId++;
  // Must precede Post, after which a thread could finish the load before its handles were marked
  // as loading.
  if (entry.queued) entry.queued(load);
  if (queue && queue->Post(load, entry)) return load;

  if (queue) AddLogTextU16(u"非同期読み込みデータの数が許容量を越えました終了します");
  // Balances the queued callback, which has already run by now.
  if (entry.dropped) entry.dropped();
  return std::nullopt;
}

LoadRemoval RemoveAsyncLoadData(AsyncLoadId load) { return queue ? queue->Remove(load) : LoadRemoval::kNotFound; }

int GetPendingAsyncLoadCount() { return queue ? queue->PendingCount() : 0; }

int CompleteAsyncLoadNow(AsyncLoadId load) {
  if (!IsOnMainThread() || !queue || !queue->Contains(load)) return -1;
  // A quit ends the pumping but not the wait: the caller is about to use what the load is still writing.
  bool pumping = queue->Force(load);
  while (queue && !queue->ServeUntilDone(load)) pumping = pumping && PumpWhileWaiting() == 0;
  return 0;
}

int RunMainThreadRequests() {
  if (!IsOnMainThread() || !queue) return -1;
  queue->RunRequests();
  return 0;
}

int RequestMainThreadCall(const std::function<int()>& function) {
  if (IsOnLoadThread()) return queue->Request(function);
  return AddLogTextFail(u"非同期読み込みスレッド以外からメインスレッドへの処理依頼が行われました");
}

}  // namespace varur
