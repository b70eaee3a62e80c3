/*
 * Passes each operation on a handle to the table for its type, and runs loads that fill one or
 * more handles, at once or on a loading thread. A queued load reports to its handles through the
 * tables: BeginLoad before it can run, then EndLoad with its result, or with kDropped if it did
 * not run.
 */
#include "media/base/handle.h"

#include <optional>
#include <utility>

#include "media/base/async_load.h"
#include "media/base/handle_table.h"

namespace varur {
namespace {

using LoadScope = HandleTableBase::LoadScope;
using LoadOutcome = HandleTableBase::LoadOutcome;

// Negative values, such as error results passed on as handles, are turned away before a type is
// read from them.
HandleTableBase* TableOf(int handle) { return handle < 0 ? nullptr : HandleTableBase::Of(HandleTypeOf(handle)); }

// Calls a member of the handle's table, with the handle as first argument. Without a table the
// result is -1.
template <typename Operation, typename... Arguments>
int OnTable(Operation operation, int handle, Arguments&&... arguments) {
  HandleTableBase* const table = TableOf(handle);
  return table ? (table->*operation)(handle, std::forward<Arguments>(arguments)...) : -1;
}

bool QueueLoad(std::span<const int> list, HandleLoad load, WorkFailure onFailure = WorkFailure::kDeletesHandles) {
  // The span may point at a caller's local variable, as in LoadHandle, while the callbacks outlive
  // the call; each holds its own copy.
  TrackedVector<int> handles(list.begin(), list.end(), TrackedAllocator<int>());
  const auto begin = [handles](AsyncLoadId id) {
    const LoadScope scope = handles.size() == 1 ? LoadScope::kThisHandle : LoadScope::kShared;
    for (const int handle : handles) OnTable(&HandleTableBase::BeginLoad, handle, id, scope);
  };
  auto end = [handles](LoadOutcome outcome, std::optional<int> result) {
    for (const int handle : handles) OnTable(&HandleTableBase::EndLoad, handle, outcome, result);
  };
  auto run = [end, onFailure, body = std::move(load)]() mutable {
    const int result = body();
    // With any other WorkFailure a negative result still counts as loaded, and the handles keep it
    // as their result.
    const bool deletes = result < 0 && onFailure == WorkFailure::kDeletesHandles;
    end(deletes ? LoadOutcome::kFailed : LoadOutcome::kLoaded, result);
  };
  const auto drop = [end] { end(LoadOutcome::kDropped, std::nullopt); };
  // If posting fails, drop has already run, so each BeginLoad has its EndLoad even when this
  // returns false.
  return PostAsyncLoadData({.run = std::move(run), .queued = begin, .dropped = drop}).has_value();
}

}  // namespace

HandleObject* GetHandleObject(int handle) {
  const HandleTableBase* const table = TableOf(handle);
  return table ? table->Find(handle) : nullptr;
}

int DeleteHandleObject(int handle) { return OnTable(&HandleTableBase::Delete, handle); }

int SetHandleResetTarget(int handle, int* target) { return OnTable(&HandleTableBase::SetResetTarget, handle, target); }

int LoadHandle(int handle, bool async, HandleLoad load) {
  // On failure the handle has been deleted, and the caller must go on with the returned value.
  return LoadHandles({&handle, 1}, async, std::move(load)) < 0 ? kNoHandle : handle;
}

int LoadHandles(std::span<const int> handles, bool async, HandleLoad load) {
  // For an asynchronous load, 0 means only that it was queued; a later failure reaches the handles
  // through EndLoad. A failure known here, in loading or in queueing, deletes them all.
  if (async ? QueueLoad(handles, std::move(load)) : load() >= 0) return 0;
  for (const int handle : handles) DeleteHandleObject(handle);
  return -1;
}

int QueueHandleWork(std::span<const int> handles, HandleLoad work, WorkFailure onFailure) {
  // Unlike LoadHandles, this does not delete the handles itself when the work cannot be queued.
  return QueueLoad(handles, std::move(work), onFailure) ? 0 : -1;
}

int GetHandleAsyncResult(int handle) { return OnTable(&HandleTableBase::AsyncResult, handle); }

int DumpHandleInfo(int handle) {
  const HandleTableBase* const table = TableOf(handle);
  return table ? table->Dump(handle) : -1;
}

int IsHandleAsyncLoading(int handle) { return OnTable(&HandleTableBase::IsLoading, handle); }
int WaitHandleAsyncLoad(int handle) { return OnTable(&HandleTableBase::WaitForLoad, handle); }
int DeleteHandleWhenLoaded(int handle) { return OnTable(&HandleTableBase::DeleteWhenLoaded, handle); }

int SetHandleLoadedCallback(int handle, TrackedFunction<void(int handle)> callback, std::source_location place) {
  return OnTable(&HandleTableBase::SetLoadedCallback, handle, std::move(callback), place);
}

int IncHandleAsyncCount(int handle, std::int64_t load) {
  // Marks a load that QueueLoad does not manage; DecHandleAsyncCount has to end it, and does so as
  // loaded without a result.
  return OnTable(&HandleTableBase::BeginLoad, handle, load, LoadScope::kShared);
}

int DecHandleAsyncCount(int handle) {
  return OnTable(&HandleTableBase::EndLoad, handle, LoadOutcome::kLoaded, std::nullopt);
}

}  // namespace varur
