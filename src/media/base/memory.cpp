#include "media/base/memory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "media/base/clock.h"
#include "media/base/heap.h"
#include "media/base/lock.h"
#include "media/base/log.h"

namespace varur {
namespace {

constexpr std::size_t kLargestSmallBlock = 65536;

// Small blocks are kept apart so that they do not pin down the chunks of large ones.
// The memory lock serialises both.
struct Heaps {
  Heap small{4 << 20, {}, HeapLocking::kByOwner};
  Heap large{32 << 20, {}, HeapLocking::kByOwner};
};

// Never destroyed: static objects may free their blocks after the library has ended.
Heaps& TheHeaps() {
  static auto& heaps = *new Heaps;
  return heaps;
}

// Held around every use of the heaps and every change of the totals, so that a dump shows one moment. It stands for
// the heaps' own locks too. The log, which the dump writes through, keeps its buffers elsewhere.
TracedCriticalSection& MemoryLock() {
  static auto& lock = *new TracedCriticalSection;
  return lock;
}

// Read without the lock.
std::atomic<std::size_t> blockCount;
std::atomic<std::size_t> totalSize;

}  // namespace

void* TrackedAlloc(std::size_t size, std::source_location place) { return TrackedAllocAligned(size, 0, place); }

void* TrackedCalloc(std::size_t size, std::source_location place) {
  void* const block = TrackedAlloc(size, place);
  return block ? std::memset(block, 0, size) : nullptr;
}

void* TrackedAllocAligned(std::size_t size, std::size_t alignment, std::source_location place) {
  const ScopedLock lock(MemoryLock());
  size = std::max<std::size_t>(size, 1);
  Heap& heap = size <= kLargestSmallBlock ? TheHeaps().small : TheHeaps().large;
  void* const block = heap.Allocate(size, alignment, place);
  if (!block) {
    DumpTrackedAllocs();
    CheckTrackedHeaps();
    return nullptr;
  }
  ++blockCount;
  totalSize += size;
  return block;
}

void* TrackedRealloc(void* block, std::size_t size, std::source_location place) {
  return TrackedReallocAligned(block, size, 0, place);
}

void* TrackedReallocAligned(void* block, std::size_t size, std::size_t alignment, std::source_location place) {
  if (!block) return TrackedAllocAligned(size, alignment, place);
  const ScopedLock lock(MemoryLock());
  size = std::max<std::size_t>(size, 1);
  const std::size_t oldSize = Heap::GetAllocSize(block);
  void* const resized = Heap::Reallocate(block, size, alignment, place);
  if (!resized) {
    DumpTrackedAllocs();
    return nullptr;
  }
  totalSize += size - oldSize;
  return resized;
}

void TrackedFree(void* block) {
  if (!block) return;
  const ScopedLock lock(MemoryLock());
  totalSize -= Heap::Free(block);
  --blockCount;
}

std::size_t GetTrackedAllocCount() { return blockCount; }
std::size_t GetTrackedAllocTotal() { return totalSize; }

void LogTrackedAllocTotal() {
  const ScopedLock lock(MemoryLock());
  const std::size_t total = totalSize;
  AddLogFormatU16(u"\tTotal size:%d(%.3fkb)  Alloc num:%d", total, static_cast<float>(total) / 1024, blockCount.load());
}

void DumpTrackedAllocs() {
  const ScopedLock lock(MemoryLock());
  AddLogTextU16(u"\n");
  AddLogTextU16(u"Alloc memory dump\n");
  TheHeaps().small.DumpBlocks();
  TheHeaps().large.DumpBlocks();
  LogTrackedAllocTotal();
  AddLogTextU16(u"\n");
}

void CheckTrackedHeaps() {
  const ScopedLock lock(MemoryLock());
  TheHeaps().small.Check();
  TheHeaps().large.Check();
}

void UpdateTrackedMemoryClock() {
  const auto seconds = static_cast<std::uint16_t>(GetTickMilliseconds() / 1000);
  const ScopedLock lock(MemoryLock());
  TheHeaps().small.SetTime(seconds);
  TheHeaps().large.SetTime(seconds);
}

int CompareMemoryBytes(const void* a, const void* b, std::size_t count) {
  const int order = count == 0 ? 0 : std::memcmp(a, b, count);
  return (order < 0) - (order > 0);
}

}  // namespace varur
