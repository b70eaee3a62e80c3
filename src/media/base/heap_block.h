// How a heap lays out its memory. Only the heap's own files and tests include this.
//
//   chunk:  HeapChunk | block | block | ...
//   block:  MemTag | guard | slack | distance back to the tag | user area | slack | guard
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varur {

class Heap;
struct MemTag;

struct alignas(16) HeapChunk {
  std::size_t size;  // As the chunk source gave it, this record included.
  std::size_t tagAreaSize;
  std::size_t usedCount;
  MemTag* firstTag;
  HeapChunk* previous;
  HeapChunk* next;
};

struct MemTag {
  static constexpr std::uint32_t kMagic = 0x4D454D44;  // "DMEM"

  std::uint32_t magic;
  std::uint32_t line;
  const char* file;
  std::uint32_t id;
  std::uint16_t time;
  std::uint8_t row;  // With `list`, the free list that holds a free block.
  std::uint8_t list;
  bool inUse;
  bool hasPredecessor;  // `previous` is in the same chunk.
  bool hasFollower;     // `next` is.
  std::uint32_t size;   // Of the whole block.
  std::uint32_t userSize;
  std::byte* user;
  MemTag* previous;
  MemTag* next;
  MemTag* listPrevious;  // In a free list, or in the list of used blocks.
  MemTag* listNext;
  Heap* heap;
  HeapChunk* chunk;
};

namespace heap_block {

using Distance = std::uint32_t;

inline constexpr std::size_t kAlignment = 16;
inline constexpr std::size_t kLargestAlignment = 65536;
inline constexpr std::size_t kGuardSize = 16;
inline constexpr std::uint32_t kGuardWord = 0xAAAAAAAA;

// The multiple is a power of two.
constexpr std::size_t RoundUp(std::size_t value, std::size_t multiple) {
  return (value + multiple - 1) & ~(multiple - 1);
}

// The room a block's record takes. Where pointers take four bytes it is 72, so the user area lies 96 bytes after the
// tag and the least block is 144 bytes; wider pointers widen the record itself.
inline constexpr std::size_t kTagSize = std::max<std::size_t>(sizeof(MemTag), sizeof(void*) == 4 ? 72 : 0);
inline constexpr std::size_t kHeaderSize = RoundUp(kTagSize + kGuardSize + sizeof(Distance), kAlignment);
// A smaller remainder stays with the block before it.
inline constexpr std::size_t kLeastBlockSize = kHeaderSize + 2 * kAlignment + kGuardSize;

// Row r holds the sizes from 2^r up to 2^(r+1), in 32 lists of equal range.
struct SizeClass {
  int row;
  int list;

  friend constexpr auto operator<=>(SizeClass, SizeClass) = default;
};

// For sizes of 32 and more.
constexpr SizeClass ClassOf(std::size_t size) {
  const int row = static_cast<int>(std::bit_width(size)) - 1;
  return {row, static_cast<int>(size >> (row - 5)) & 31};
}

std::byte* StartOf(const MemTag& tag);
std::byte* EndOf(const MemTag& tag);
void WriteGuards(MemTag& tag);
bool GuardsAreIntact(const MemTag& tag);

// The tag of a block that was handed out. These stop the program, naming the operation, when something is wrong.
MemTag& TagOf(void* block, std::u16string_view operation);
void CheckGuards(const MemTag& tag, std::u16string_view operation);

void LogMemTag(const MemTag& tag);
[[noreturn]] void StopOnDamage(std::u16string_view operation, std::u16string_view finding, const MemTag* tag = nullptr);

}  // namespace heap_block
}  // namespace varur
