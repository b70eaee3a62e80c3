// The tracked allocator: every block knows the line that asked for it. It serves any thread, and needs
// no start or end: memory goes back to the system as its last blocks are freed.
// Own its blocks through TrackedBuffer (buffer.h); these functions are for that and for the hooks of C libraries.
#pragma once

#include <cstddef>
#include <source_location>

namespace varur {

// Null when memory runs out. Blocks are aligned to 16 bytes, or to `alignment` when that is more.
void* TrackedAlloc(std::size_t size, std::source_location place = std::source_location::current());
void* TrackedCalloc(std::size_t size, std::source_location place = std::source_location::current());
void* TrackedAllocAligned(std::size_t size, std::size_t alignment,
                          std::source_location place = std::source_location::current());

// A null block is allocated. On failure the result is null and the old block stays as it was.
void* TrackedRealloc(void* block, std::size_t size, std::source_location place = std::source_location::current());
void* TrackedReallocAligned(void* block, std::size_t size, std::size_t alignment,
                            std::source_location place = std::source_location::current());

void TrackedFree(void* block);

std::size_t GetTrackedAllocCount();
std::size_t GetTrackedAllocTotal();  // In bytes.
void LogTrackedAllocTotal();
void DumpTrackedAllocs();

// Stops the program when it finds damage.
void CheckTrackedHeaps();

// Sets the time stamp of new blocks. The message pump calls it.
void UpdateTrackedMemoryClock();

// The opposite sign of memcmp: -1 when `a` has the greater byte at the first difference.
int CompareMemoryBytes(const void* a, const void* b, std::size_t count);

}  // namespace varur
