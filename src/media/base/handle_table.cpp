/*
 * Keeps the objects of one type in a fixed array of slots and gives out checked integers for them.
 * A creation runs through AllocateObject, the object's constructor and Adopt, all under the lock.
 * A deletion first settles a pending load, unless it is asked for inside a load, then needs the
 * object's consent and ends in Destroy. Between BeginLoad and EndLoad an object counts as loading,
 * and a deletion put off meanwhile is carried out when the last load ends. Find takes no lock,
 * which is why the order of writes to a slot matters.
 */
#include "media/base/handle_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/log.h"
#include "media/base/memory.h"

namespace varur {
namespace {

constexpr int kCheckValues = 255;

struct TypeTraits {
  std::u16string_view name;
  int capacity;
  std::u16string_view outOfMemory = {};  // in place of the common line
};

TypeTraits TraitsOf(HandleType type) {
  switch (type) {
    case HandleType::kGraph: return {u"Graph", 262144};
    case HandleType::kSoftImage: return {u"SoftImage", 8192};
    case HandleType::kSound: return {u"Sound", 32768};
    case HandleType::kSoftSound: return {u"SoftSound", 8192};
    case HandleType::kMusic: return {u"Music", 256};
    case HandleType::kMovie: return {u"Movie", 100};
    case HandleType::kMask: return {u"Mask", 32768};
    case HandleType::kFont: return {u"Font", 256};
    case HandleType::kKeyInput: return {u"KeyInput", 256};
    case HandleType::kNetwork: return {u"Network", 8192};
    case HandleType::kLight: return {u"Light", 4096, u"ライト用のメモリの確保に失敗しました"};
    case HandleType::kShader: return {u"Shader", 4096};
    case HandleType::kModelBase: return {u"ModelBase", 32768};
    case HandleType::kModel: return {u"Model", 32768};
    case HandleType::kVertexBuffer: return {u"VertexBuffer", 16384};
    case HandleType::kIndexBuffer: return {u"IndexBuffer", 16384};
    case HandleType::kFile: return {u"File", 32768};
    case HandleType::kShadowMap: return {u"ShadowMap", 8192};
    case HandleType::kShaderConstantBuffer: return {u"ShaderConstantBuffer", 32768};
    case HandleType::kLive2DModel: return {u"Live2DModel", 32768};
  }
  // A type that is not listed gets a capacity of 0, so its table has no slots and AllocateObject
  // refuses to create anything.
  return {};
}

struct Registration {
  std::atomic<HandleTableBase*> table;
  // Outlives the table, so that handles from before a restart of the library do not match the first ones after it.
  int lastCheck;
};

std::array<Registration, 32> registrations;

Registration& RegistrationOf(HandleType type) { return registrations[std::to_underlying(type)]; }

// A running load may be waiting for the main thread.
void WaitAMoment() {
  RunMainThreadRequests();
  SleepMilliseconds(1);
}

}  // namespace

// The slots are all made here and their number stays fixed, so Find can read them without the lock
// while objects come and go.
HandleTableBase::HandleTableBase(HandleType type, std::source_location place)
    : type_(type), place_(place), slots_(TraitsOf(type).capacity, TrackedAllocator<Slot>(place)) {
  RegistrationOf(type).table = this;
}

HandleTableBase::~HandleTableBase() {
  DeleteAll();
  if (Of(type_) == this) RegistrationOf(type_).table = nullptr;
}

HandleTableBase* HandleTableBase::Of(HandleType type) { return RegistrationOf(type).table; }

void* HandleTableBase::AllocateObject(std::size_t size, std::size_t alignment) {
  const auto [name, capacity, outOfMemory] = TraitsOf(type_);
  // An object under construction is already counted. With 99 of 100 movies alive, one whose
  // constructor creates another fills the count; the inner creation is refused and the last slot
  // stays free for the outer one.
  if (count_ == capacity) {
    AddLogFormatU16(u"%sハンドルの数が限界数( %d )に達していて新たなハンドルを作成できません", name, capacity);
    return nullptr;
  }
  void* const memory = TrackedAllocAligned(size, alignment, place_);
  if (!memory) {
    if (outOfMemory.empty()) {
      AddLogFormatU16(u"%sハンドルのデータを格納するメモリ領域の確保に失敗しました", name);
    } else {
      AddLogTextU16(outOfMemory);
    }
    return nullptr;
  }
  // Counted from here, because the object's constructor may create others.
  ++count_;
  return memory;
}

// Freed slots are taken again as late as possible, which keeps stale handles invalid for longer.
int HandleTableBase::ChooseSlot(int wanted) const {
  const auto isFree = [this](int index) { return index < std::ssize(slots_) && !slots_[index].object; };
  if (wanted >= 0 && isFree(HandleIndexOf(wanted))) return HandleIndexOf(wanted);
  if (!newest_) return 0;
  // Slots are taken upwards from the highest in use, then downwards from the lowest, and holes in
  // between only when both ends are used up. With slots 5 to 99 of 100 in use, the next ones are
  // 4, 3, 2 and 1, and then the scan finds 0.
  if (isFree(highest_ + 1)) return highest_ + 1;
  if (lowest_ > 1) return lowest_ - 1;
  int index = 0;
  while (!isFree(index)) ++index;
  return index;
}

// The check steps with each new handle of the type, not with each slot, so a reused slot seldom
// repeats a value. The first sound of a process, with check 1 in slot 0, is 3 << 26 | 1 << 18, or
// 201588736. A wanted handle keeps its own check and leaves the counter alone.
void HandleTableBase::Adopt(HandleObject& object, int wanted) {
  int& lastCheck = RegistrationOf(type_).lastCheck;
  if (wanted < 0) lastCheck = (lastCheck + 1) % kCheckValues;
  const int index = ChooseSlot(wanted);
  object.handle_ = MakeHandle(type_, wanted < 0 ? lastCheck : HandleCheckOf(wanted), index);

  lowest_ = newest_ ? std::min(lowest_, index) : index;
  highest_ = newest_ ? std::max(highest_, index) : index;
  if (newest_) newest_->newer_ = &object;
  object.older_ = std::exchange(newest_, &object);
  // The object goes in before the handle, so that a Find on another thread that sees the handle
  // also sees the object.
  slots_[index].object = &object;
  slots_[index].handle = object.handle_;
}

void HandleTableBase::Destroy(HandleObject& object) {
  Slot& slot = slots_[HandleIndexOf(object.handle_)];
  slot.handle = 0;
  slot.object = nullptr;
  (object.newer_ ? object.newer_->older_ : newest_) = object.older_;
  if (object.older_) object.older_->newer_ = object.newer_;
  --count_;
  while (lowest_ < highest_ && !slots_[highest_].object) --highest_;
  while (lowest_ < highest_ && !slots_[lowest_].object) ++lowest_;

  if (object.resetTarget_) *object.resetTarget_ = kNoHandle;
  // Gives the address that AllocateObject returned, even where HandleObject does not lie at the
  // object's start. It must be asked before the destructor runs, because afterwards the object's
  // full type is gone.
  void* const memory = dynamic_cast<void*>(&object);
  object.~HandleObject();
  TrackedFree(memory);
}

// Actions may come back here under the lock, as EndLoad does by way of DeleteWhenLoaded, so the
// lock has to admit its holder again.
int HandleTableBase::WithObject(int handle, const std::function<int(HandleObject&)>& action) const {
  const ScopedLock lock(lock_);
  HandleObject* const object = Find(handle);
  return object ? action(*object) : -1;
}

int HandleTableBase::Delete(int handle) {
  if (!Find(handle)) return -1;
  if (!IsInsideLoad()) SettleLoad(handle);
  // A load that failed meanwhile has deleted the handle itself.
  DeleteWhenLoaded(handle);
  return 0;
}

void HandleTableBase::SettleLoad(int handle) {
  for (;;) {
    AsyncLoadId load = -1;
    bool shared = false;
    // The load is read anew in each round, as another may have started. The lock is let go before
    // any waiting, because EndLoad needs it.
    const int loading = WithObject(handle, [&](const HandleObject& object) {
      load = object.load_;
      shared = object.loadIsShared_;
      return object.IsLoading();
    });
    if (loading <= 0) return;
    if (!shared && RemoveAsyncLoadData(load) == LoadRemoval::kRemoved) continue;
    if (CompleteAsyncLoadNow(load) < 0) WaitAMoment();
  }
}

int HandleTableBase::DeleteWhenLoaded(int handle) {
  return WithObject(handle, [&](HandleObject& object) {
    object.deleteRequested_ = object.IsLoading();
    // OnDelete may itself bring about the deletion of this handle, so it is looked up again before
    // the object is touched.
    if (!object.deleteRequested_ && object.OnDelete() && Find(handle)) Destroy(object);
    return 0;
  });
}

// Passes are repeated because an object may give way only once others have gone.
void HandleTableBase::DeleteUnless(const std::function<bool(HandleObject&)>& keep) {
  // Inside a load, Delete only marks a loading handle. Without the test for that mark, the passes
  // would find the handle due again and again and never end.
  const auto isDue = [&](HandleObject& object) {
    const bool putOff = object.deleteRequested_ && IsInsideLoad();
    return !putOff && !(keep && keep(object));
  };
  for (bool foundAny = true; foundAny;) {
    foundAny = false;
    for (const int handle : Handles()) {
      if (WithObject(handle, isDue) <= 0) continue;
      Delete(handle);
      foundAny = true;
    }
  }
}

int HandleTableBase::Count() const {
  const ScopedLock lock(lock_);
  return count_;
}

std::vector<int> HandleTableBase::Handles() const {
  std::vector<int> handles = HandlesNewestFirst();
  std::ranges::sort(handles, {}, HandleIndexOf);
  return handles;
}

std::vector<int> HandleTableBase::HandlesNewestFirst() const {
  const ScopedLock lock(lock_);
  std::vector<int> handles;
  handles.reserve(count_);
  for (const HandleObject* object = newest_; object; object = object->older_) handles.push_back(object->handle_);
  return handles;
}

HandleObject* HandleTableBase::FindAfterLoad(int handle) const {
  if (IsInsideLoad()) return Find(handle);
  while (const HandleObject* const object = Find(handle)) {
    if (!object->IsLoading()) break;
    if (!IsOnMainThread()) return nullptr;
    if (CompleteAsyncLoadNow(object->load_) >= 0) continue;
    // With no load to wait for, nothing but its owner can end the handle's loading state.
    if (object->IsLoading()) return nullptr;
  }
  return Find(handle);
}

int HandleTableBase::SetResetTarget(int handle, int* target) {
  return WithObject(handle, [&](HandleObject& object) {
    object.resetTarget_ = target;
    return 0;
  });
}

int HandleTableBase::SetLoadedCallback(int handle, TrackedFunction<void(int)> callback, std::source_location place) {
  return WithObject(handle, [&](HandleObject& object) {
    object.onLoaded_ = callback ? MakeTrackedShared<TrackedFunction<void(int)>>(place, std::move(callback)) : nullptr;
    return 0;
  });
}

int HandleTableBase::IsLoading(int handle) const { return WithObject(handle, &HandleObject::IsLoading); }

int HandleTableBase::WaitForLoad(int handle) const {
  if (!Find(handle)) return -1;
  while (IsLoading(handle) > 0) WaitAMoment();
  // A handle deleted during the wait also ends it with 0, so this does not tell whether the load
  // succeeded.
  return 0;
}

int HandleTableBase::BeginLoad(int handle, std::int64_t load, LoadScope scope) {
  return WithObject(handle, [&](HandleObject& object) {
    // A count without a load, passed as -1, must not hide a load already known. After load 7 and
    // then -1, two are pending and 7 can still be waited for.
    if (load >= 0 || !object.IsLoading()) {
      object.load_ = load;
      object.loadIsShared_ = scope == LoadScope::kShared;
    }
    ++object.pendingLoads_;
    return 0;
  });
}

int HandleTableBase::AsyncResult(int handle) const { return WithObject(handle, &HandleObject::AsyncResult); }

int HandleTableBase::EndLoad(int handle, LoadOutcome outcome, std::optional<int> loadResult) {
  constexpr int kNeedsMainThread = 1;
  const auto end = [&](HandleObject& object) {
    if (!object.IsLoading()) return -1;
    if (loadResult) object.asyncResult_.store(*loadResult, std::memory_order_release);
    object.deleteRequested_ |= outcome == LoadOutcome::kFailed;
    // The main thread looks handles up without the lock, so no object may vanish behind its back.
    if (object.deleteRequested_ && IsOnLoadThread()) return kNeedsMainThread;
    if (--object.pendingLoads_ > 0) return 0;

    if (object.deleteRequested_) return DeleteWhenLoaded(handle);
    // Called through a copy, since it may delete the object.
    if (const auto onLoaded = object.onLoaded_; onLoaded && outcome == LoadOutcome::kLoaded) (*onLoaded)(handle);
    return 0;
  };
  const int result = WithObject(handle, end);
  // Asked for only after WithObject has returned, because the main thread needs the lock to run
  // the same steps.
  return result == kNeedsMainThread ? RequestMainThreadCall([&] { return WithObject(handle, end); }) : result;
}

}  // namespace varur
