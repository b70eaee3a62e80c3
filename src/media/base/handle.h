// Handles: the checked integers by which callers know the library's objects. This file has what works on a handle
// of any type; a module keeps its own objects in a HandleTable (handle_table.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "media/base/tracked.h"

namespace varur {

inline constexpr int kNoHandle = -1;

enum class HandleType : int {
  kGraph = 1,
  kSoftImage = 2,
  kSound = 3,
  kSoftSound = 4,
  kMusic = 5,
  kMovie = 6,
  kMask = 7,
  kFont = 8,
  kKeyInput = 9,
  kNetwork = 10,
  kLight = 11,
  kShader = 12,
  kModelBase = 13,
  kModel = 14,
  kVertexBuffer = 15,
  kIndexBuffer = 16,
  kFile = 17,
  kShadowMap = 18,
  kShaderConstantBuffer = 19,
  kLive2DModel = 20,
};

// From the top: a zero bit, 5 bits of type, 8 bits that tell a stale handle from its slot's new one, 18 bits of slot.
constexpr int MakeHandle(HandleType type, int check, int index) {
  return static_cast<int>(type) << 26 | check << 18 | index;
}
constexpr HandleType HandleTypeOf(int handle) { return static_cast<HandleType>(handle >> 26 & 0x1F); }
constexpr int HandleCheckOf(int handle) { return handle >> 18 & 0xFF; }
constexpr int HandleIndexOf(int handle) { return handle & 0x3FFFF; }

// The base of every object behind a handle. Its destructor releases what it holds, under its table's lock and after
// the handle has become invalid.
class HandleObject {
 public:
  HandleObject() = default;
  HandleObject(const HandleObject&) = delete;
  HandleObject& operator=(const HandleObject&) = delete;
  virtual ~HandleObject() = default;

  // Not yet known in the constructor.
  int Handle() const { return handle_; }
  bool IsLoading() const { return pendingLoads_.load(std::memory_order_acquire) != 0; }
  // What the handle's latest queued load or work returned, such as the bytes that a read delivered.
  int AsyncResult() const { return asyncResult_.load(std::memory_order_acquire); }

 protected:
  // Asked at each deletion, while the handle is still valid. False keeps the object, for instance while it is shared;
  // DeleteAll asks again until it gives way.
  virtual bool OnDelete() { return true; }

 private:
  friend class HandleTableBase;

  int handle_ = kNoHandle;
  std::atomic<int> pendingLoads_ = 0;
  std::atomic<int> asyncResult_ = 0;
  std::atomic<std::int64_t> load_ = -1;
  bool loadIsShared_ = false;
  bool deleteRequested_ = false;
  int* resetTarget_ = nullptr;
  // Shared, so that a callback that deletes its own object still runs to its end.
  std::shared_ptr<TrackedFunction<void(int handle)>> onLoaded_;
  HandleObject* newer_ = nullptr;
  HandleObject* older_ = nullptr;
};

// Null for an invalid handle. The others give -1 for one.
HandleObject* GetHandleObject(int handle);

// A load that is still queued is dropped; one that runs is waited for. Inside a load, which must not wait for itself,
// the deletion of a loading handle is put off until its load ends.
int DeleteHandleObject(int handle);

// Deleting the handle will write -1 to `*target`.
int SetHandleResetTarget(int handle, int* target);

// Fills new handles by `load`, which returns a negative number on failure; the main thread then deletes them. With
// `async` it is queued for a loading thread, so it must own what it uses, and until it has run the handles count as
// loading. Returns -1 when the load failed at once or could not be queued, and otherwise the handle (0 for several).
using HandleLoad = TrackedFunction<int()>;
int LoadHandle(int handle, bool async, HandleLoad load);
int LoadHandles(std::span<const int> handles, bool async, HandleLoad load);
// Queues more work for handles that are already usable, such as a read from an open file or a refill of a graph.
// Until it has run they count as loading; what `work` returns becomes their asynchronous result, and with
// kDeletesHandles a negative one deletes them as above. Returns -1 when the work could not be queued, and then leaves
// the handles as they were.
enum class WorkFailure { kDeletesHandles, kKeepsHandles };
int QueueHandleWork(std::span<const int> handles, HandleLoad work,
                    WorkFailure onFailure = WorkFailure::kDeletesHandles);

// What the handle's latest queued load or work returned (0 before any), or -1 for an invalid handle.
int GetHandleAsyncResult(int handle);

// Logs the object's state by its type's dump callback. -1 for an invalid handle or a type without one.
int DumpHandleInfo(int handle);

int IsHandleAsyncLoading(int handle);
int WaitHandleAsyncLoad(int handle);

// What is to happen when the handle's last load ends: deletion, or else a call on the loading thread. A handle that
// is not loading is deleted at once.
int DeleteHandleWhenLoaded(int handle);
int SetHandleLoadedCallback(int handle, TrackedFunction<void(int handle)> callback,
                            std::source_location place = std::source_location::current());

// For a handle that some other handle's load fills: counts it as loading in between.
int IncHandleAsyncCount(int handle, std::int64_t load = -1);
int DecHandleAsyncCount(int handle);

}  // namespace varur
