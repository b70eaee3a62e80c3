// A two-level segregated-fit heap: allocating and freeing take constant time. Every block records who asked for it
// and lies between two guards. Damage is logged and stops the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>

#include "media/base/lock.h"
#include "media/base/platform.h"

namespace varur {

struct HeapChunk;
struct MemTag;

// Where a heap gets its chunks. They are aligned to 16 bytes at least.
struct ChunkSource {
  std::span<std::byte> (*allocate)(std::size_t size) = platform::AllocatePages;
  void (*free)(std::span<std::byte> chunk) = platform::FreePages;
};

// Who serialises the calls on a heap: the heap's own lock, or an owner that holds a lock of its own around them.
enum class HeapLocking { kOwn, kByOwner };

// It grows by a chunk when no free block fits, and gives a chunk back as soon as nothing in it is used.
class Heap {
 public:
  // Each new chunk is `growthSize` bytes larger than the request that needs it.
  explicit Heap(std::size_t growthSize, ChunkSource source = {}, HeapLocking locking = HeapLocking::kOwn)
      : growthSize_(growthSize), source_(source), locking_(locking) {}
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  ~Heap();

  // Null for the size 0 and when there is no memory. The alignment is raised to a power of two, 16 at least.
  void* Allocate(std::size_t size, std::size_t alignment, std::source_location place);

  // A block knows its heap. A failed Reallocate gives null and leaves the block as it was; Free returns its size.
  static void* Reallocate(void* block, std::size_t size, std::size_t alignment, std::source_location place);
  static std::size_t Free(void* block);
  static std::size_t GetAllocSize(void* block);

  // The time stamp of the blocks to come.
  void SetTime(std::uint16_t seconds);

  void DumpBlocks() const;
  void Check() const;

 private:
  friend class HeapChecker;
  friend struct HeapInspector;  // The heap's tests break its records on purpose.

  static constexpr int kClassCount = 32;

  // The heap's lock, unless its owner serialises the calls.
  class [[nodiscard]] Guard {
   public:
    explicit Guard(const Heap& heap, std::source_location place = std::source_location::current())
        : lock_(heap.locking_ == HeapLocking::kOwn ? &heap.lock_ : nullptr) {
      if (lock_) lock_->Enter(place);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      if (lock_) lock_->Leave();
    }

   private:
    TracedCriticalSection* lock_;
  };

  MemTag* FindFree(std::size_t size) const;
  void* Place(MemTag& tag, std::byte* user, std::size_t size, std::size_t alignment, std::source_location place);
  bool ResizeInPlace(MemTag& tag, std::size_t size, std::size_t alignment, std::source_location place);
  void Release(MemTag& tag);
  void SplitAt(MemTag& tag, std::byte* end);
  void AbsorbNext(MemTag& tag);
  void Stamp(MemTag& tag, const char* file, std::uint32_t line);

  void AddFree(MemTag& tag);
  void RemoveFree(MemTag& tag);
  void AddUsed(MemTag& tag);

  bool Grow(std::size_t size);
  bool AttachChunk(std::size_t size);
  void DetachChunk(HeapChunk& chunk);

  const std::size_t growthSize_;
  const ChunkSource source_;
  const HeapLocking locking_;
  mutable TracedCriticalSection lock_;
  std::uint32_t nextId_ = 0;
  std::uint16_t time_ = 0;

  HeapChunk* chunks_ = nullptr;
  MemTag* tags_ = nullptr;  // All of them: the newest chunk's first, each chunk's in address order.
  MemTag* used_ = nullptr;  // In the same order.
  std::size_t usedCount_ = 0;
  std::size_t usedSize_ = 0;
  std::size_t freeCount_ = 0;
  std::size_t freeSize_ = 0;

  // A set bit means that the row, or the list in the row, holds a block.
  std::uint32_t rowBits_ = 0;
  std::array<std::uint32_t, kClassCount> listBits_{};
  std::array<std::array<MemTag*, kClassCount>, kClassCount> freeLists_{};
};

}  // namespace varur
