// The table that owns all objects of one handle type.
//
//   struct Sound : HandleObject { ... };
//   HandleTable<Sound> sounds{HandleType::kSound};  // A member of the module's state.
//
//   Sound* sound = sounds.Create();
//   if (!sound) return -1;
//   return LoadHandle(sound->Handle(), IsAsyncLoadEnabled(), [sound, path] { return Decode(*sound, path); });
#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <source_location>
#include <utility>
#include <vector>

#include "media/base/handle.h"
#include "media/base/lock.h"
#include "media/base/tracked.h"

namespace varur {

// Everything that does not depend on the objects' type.
class HandleTableBase : public TrackedObject {
 public:
  HandleTableBase(const HandleTableBase&) = delete;
  HandleTableBase& operator=(const HandleTableBase&) = delete;

  // Null while the type has no table.
  static HandleTableBase* Of(HandleType type);

  // Takes no lock.
  HandleObject* Find(int handle) const {
    const auto index = static_cast<std::size_t>(HandleIndexOf(handle));
    if (index >= slots_.size() || slots_[index].handle.load(std::memory_order_acquire) != handle) return nullptr;
    return slots_[index].object.load(std::memory_order_relaxed);
  }

  int Delete(int handle);
  void DeleteAll() { DeleteUnless({}); }

  int Count() const;
  // The live handles from the lowest slot to the highest, or from the newest to the oldest.
  std::vector<int> Handles() const;
  std::vector<int> HandlesNewestFirst() const;

  // Held while objects are made and deleted. Hold it to keep them alive on another thread, but not
  // around a Get or Delete of a handle that may be loading: the end of the load needs it.
  TracedCriticalSection& Lock() const { return lock_; }

  // The operations of handle.h.
  int SetResetTarget(int handle, int* target);
  int SetLoadedCallback(int handle, TrackedFunction<void(int)> callback, std::source_location place);
  int DeleteWhenLoaded(int handle);
  int IsLoading(int handle) const;
  int WaitForLoad(int handle) const;

  // A load that fills other handles too is not dropped for the deletion of one.
  enum class LoadScope { kThisHandle, kShared };
  enum class LoadOutcome { kLoaded, kFailed, kDropped };
  int BeginLoad(int handle, std::int64_t load, LoadScope scope);
  // The result is kept on the object before its count of loads goes down.
  int EndLoad(int handle, LoadOutcome outcome, std::optional<int> result = {});
  int AsyncResult(int handle) const;

  // Logs one object's state; the type chooses how.
  using DumpCallback = std::function<int(int handle)>;
  void SetDumpCallback(DumpCallback dump) { dump_ = std::move(dump); }
  int Dump(int handle) const { return dump_ && Find(handle) ? dump_(handle) : -1; }

 protected:
  // The type decides the table's name and capacity. It has one table at a time.
  HandleTableBase(HandleType type, std::source_location place);
  ~HandleTableBase();

  // The two halves of a creation, both under the lock.
  void* AllocateObject(std::size_t size, std::size_t alignment);
  void Adopt(HandleObject& object, int wanted);

  HandleObject* FindAfterLoad(int handle) const;
  void DeleteUnless(const std::function<bool(HandleObject&)>& keep);

 private:
  // The handle is kept beside its object, so that testing a stale one touches nothing that may be going away.
  struct Slot {
    std::atomic<int> handle;
    std::atomic<HandleObject*> object;
  };

  int WithObject(int handle, const std::function<int(HandleObject&)>& action) const;
  int ChooseSlot(int wanted) const;
  void SettleLoad(int handle);
  void Destroy(HandleObject& object);

  const HandleType type_;
  const std::source_location place_;
  DumpCallback dump_;
  mutable TracedCriticalSection lock_;
  TrackedVector<Slot> slots_;
  HandleObject* newest_ = nullptr;
  int count_ = 0;
  int lowest_ = 0;
  int highest_ = 0;
};

// Objects never move, and those left are deleted with the table.
template <typename T>
class HandleTable : public HandleTableBase {
 public:
  explicit HandleTable(HandleType type, std::source_location place = std::source_location::current())
      : HandleTableBase(type, place) {}

  // Null, with a log line, when the table is full or memory has run out.
  template <typename... Arguments>
  T* Create(Arguments&&... arguments) {
    return CreateAs(kNoHandle, std::forward<Arguments>(arguments)...);
  }

  // Brings a deleted handle's value back, unless its slot has been taken.
  template <typename... Arguments>
  T* CreateAs(int wanted, Arguments&&... arguments) {
    const ScopedLock lock(Lock());
    void* const memory = AllocateObject(sizeof(T), alignof(T));
    if (!memory) return nullptr;
    T* const object = new (memory) T(std::forward<Arguments>(arguments)...);
    Adopt(*object, wanted);
    return object;
  }

  // The object ready for use, or null. The main thread first completes a pending load, which may fail. Loads and their
  // calls to the main thread get the object as it is; other threads get null until it has loaded.
  T* Get(int handle) const {
    HandleObject* const object = Find(handle);
    return static_cast<T*>(object && object->IsLoading() ? FindAfterLoad(handle) : object);
  }

  // The object, loaded or not, or null.
  T* Peek(int handle) const { return static_cast<T*>(Find(handle)); }

  // Visits the objects, loaded or not, in slot order and under the lock. The visitor may create and delete.
  void ForEach(std::invocable<T&> auto&& visit) const {
    const ScopedLock lock(Lock());
    for (const int handle : Handles()) {
      if (T* const object = Peek(handle)) visit(*object);
    }
  }

  void DeleteAllExcept(std::predicate<T&> auto&& keep) {
    DeleteUnless([&](HandleObject& object) -> bool { return keep(static_cast<T&>(object)); });
  }
};

}  // namespace varur
