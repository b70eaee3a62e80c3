/*
 * A two-level segregated fit allocator: each block starts with a MemTag, and free blocks hang in
 * lists by size class, which bit masks make quick to find. Allocate takes a free block from a
 * class above the one it needs, adding a chunk from source_ if there is none, and Place splits off
 * the unneeded rest. Free joins a block with its free neighbours and gives a chunk back once
 * nothing in it is in use. Within a chunk, tags_ links the blocks in the order of their addresses,
 * and used_ keeps those handed out in the same order.
 */
#include "media/base/heap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "media/base/heap_block.h"
#include "media/base/log.h"

namespace varur {
namespace heap_block {

std::byte* StartOf(const MemTag& tag) { return reinterpret_cast<std::byte*>(const_cast<MemTag*>(&tag)); }
std::byte* EndOf(const MemTag& tag) { return StartOf(tag) + tag.size; }

void WriteGuards(MemTag& tag) {
  auto* const front = reinterpret_cast<std::uint32_t*>(StartOf(tag) + kTagSize);
  auto* const back = reinterpret_cast<std::uint32_t*>(EndOf(tag) - kGuardSize);
  for (std::size_t i = 0; i < kGuardSize / sizeof kGuardWord; ++i) front[i] = back[i] = kGuardWord;
}

bool GuardsAreIntact(const MemTag& tag) {
  const auto* const front = reinterpret_cast<const std::uint32_t*>(StartOf(tag) + kTagSize);
  const auto* const back = reinterpret_cast<const std::uint32_t*>(EndOf(tag) - kGuardSize);
  for (std::size_t i = 0; i < kGuardSize / sizeof kGuardWord; ++i) {
    if (front[i] != kGuardWord || back[i] != kGuardWord) return false;
  }
  return true;
}

}  // namespace heap_block

namespace {

using namespace heap_block;

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::size_t kSizeLimit = std::size_t{1} << 31;
constexpr std::uint32_t kIdMask = 0xFFFFFF;

std::size_t UsableAlignment(std::size_t alignment) { return std::bit_ceil(std::max(alignment, kAlignment)); }

std::byte* AlignUp(std::byte* address, std::size_t alignment) {
  const auto number = reinterpret_cast<std::uintptr_t>(address);
  return address + (RoundUp(number, alignment) - number);
}

// Doubly linked lists through a pair of members. A null `after` inserts at the head.
template <auto kPrevious, auto kNext, typename Node>
void Link(Node*& head, Node* after, Node& node) {
  // The one pointer that leads to the new place, either the next link of the node before or the
  // head itself, so the head needs no case of its own.
  Node*& link = after ? after->*kNext : head;
  node.*kPrevious = after;
  node.*kNext = link;
  if (link) link->*kPrevious = &node;
  link = &node;
}

template <auto kPrevious, auto kNext, typename Node>
void Unlink(Node*& head, Node& node) {
  (node.*kPrevious ? node.*kPrevious->*kNext : head) = node.*kNext;
  if (node.*kNext) node.*kNext->*kPrevious = node.*kPrevious;
}

// Two separate pairs of links: previous and next join all blocks, while listPrevious and listNext
// hold a block in used_ or in one free list.
constexpr auto LinkTag = Link<&MemTag::previous, &MemTag::next, MemTag>;
constexpr auto UnlinkTag = Unlink<&MemTag::previous, &MemTag::next, MemTag>;
constexpr auto LinkInList = Link<&MemTag::listPrevious, &MemTag::listNext, MemTag>;
constexpr auto UnlinkFromList = Unlink<&MemTag::listPrevious, &MemTag::listNext, MemTag>;

// tags_ runs on from one chunk into another, so next alone may be a block elsewhere in memory;
// hasFollower tells that it borders this one.
bool HasFreeFollower(const MemTag& tag) { return tag.hasFollower && !tag.next->inUse; }

void ReportOddChunk(const HeapChunk& chunk) {
  const MemTag& tag = *chunk.firstTag;
  const auto report = [&](std::u16string_view finding, auto... values) {
    AddLogTextU16(u"SubHeapMemory Error : " + Format(finding, values...));
    LogMemTag(tag);
  };
  if (tag.inUse) report(u"ヒープメモリを使用している先頭タグが使用メモリタグでした");
  if (tag.chunk != &chunk) {
    report(
        u"ヒープメモリを使用している先頭タグが使用しているヒープメモリ情報と一致しません "
        u"MemTag->UseHeapMem:0x%016llx  HeapMemInfo:0x%016llx",
        tag.chunk, &chunk);
  }
  if (tag.next && tag.next->chunk == &chunk) report(u"ヒープメモリを使用している使用メモリタグが二つ以上あります");
}

}  // namespace

Heap::~Heap() {
  for (const MemTag* tag = used_; tag; tag = tag->listNext) platform::MarkTakenBack(tag->user, tag->userSize);
  while (HeapChunk* const chunk = chunks_) {
    // Read before the memory is given back, because the chunk's header lies in it.
    chunks_ = chunk->next;
    source_.free({reinterpret_cast<std::byte*>(chunk), std::size_t{chunk->size}});
  }
}

void* Heap::Allocate(std::size_t size, std::size_t alignment, std::source_location place) {
  if (size == 0 || size >= kSizeLimit || alignment > kLargestAlignment) return nullptr;
  alignment = UsableAlignment(alignment);
  // Enough for the header and the guards wherever the alignment puts the user area.
  const std::size_t searchSize = (RoundUp(size, alignment) + 2 * alignment + kLeastBlockSize - 1) & ~(alignment - 1);
  // With an alignment of 16 in force, 100 bytes search for 112 + 16 + kLeastBlockSize, rounded up
  // to a multiple of 16. The sum can reach the limit although the size did not.
  if (searchSize >= kSizeLimit) return nullptr;

  const Guard lock(*this);
  MemTag* tag = nullptr;
  while (!(tag = FindFree(searchSize))) {
    if (!Grow(searchSize)) return nullptr;
  }
  std::byte* const user = AlignUp(StartOf(*tag) + kHeaderSize, alignment);
  if (user + RoundUp(size, alignment) + kGuardSize > EndOf(*tag)) {
    StopOnDamage({}, Format(u"TLSF カテゴリ構造エラー 2  MemTag->Size %d", std::size_t{tag->size}));
  }
  // Has to come before Place, which may change the size by which the block was listed and counted
  // in freeSize_.
  RemoveFree(*tag);
  return Place(*tag, user, size, alignment, place);
}

std::size_t Heap::Free(void* block) {
  if (!block) return 0;
  MemTag* tag = &TagOf(block, u"FreeMemory");
  Heap& heap = *tag->heap;
  const Guard lock(heap);
  CheckGuards(*tag, u"FreeMemory");
  if (!tag->inUse) StopOnDamage(u"FreeMemory", u"解放済みのメモリに対して再度解放しようとしました", tag);

  // Kept now, as the tag and its whole chunk may be gone by the return.
  const std::size_t size = tag->userSize;
  heap.Release(*tag);
  // Release has already joined a free follower. Free 96, freed 64 and free 160 bytes thus end as
  // one block of 320. The predecessor leaves its list before it grows, because the list depends on
  // the size.
  if (tag->hasPredecessor && !tag->previous->inUse) {
    tag = tag->previous;
    heap.RemoveFree(*tag);
    heap.AbsorbNext(*tag);
  }
  heap.AddFree(*tag);
  // With nothing in use, the joins have left a single free block, which DetachChunk takes out of
  // its list.
  if (tag->chunk->usedCount == 0) heap.DetachChunk(*tag->chunk);
  return size;
}

void* Heap::Reallocate(void* block, std::size_t size, std::size_t alignment, std::source_location place) {
  if (!block) return nullptr;
  MemTag& tag = TagOf(block, u"ReallocMemory");
  Heap& heap = *tag.heap;
  // Held through Allocate and Free below, which lock the heap again, so a holder must be let in
  // twice.
  const Guard lock(heap);
  // Whenever null is returned from here on, the old block stays valid and keeps its contents.
  if (size == 0 || size >= kSizeLimit || alignment > kLargestAlignment) return nullptr;
  CheckGuards(tag, u"ReallocMemory");
  if (!tag.inUse) StopOnDamage(u"ReallocMemory", u"解放済みのメモリに対して再確保をしようとしました", &tag);

  if (heap.ResizeInPlace(tag, size, UsableAlignment(alignment), place)) return block;
  void* const moved = heap.Allocate(size, alignment, place);
  if (!moved) return nullptr;
  std::memcpy(moved, block, std::min(size, std::size_t{tag.userSize}));
  Free(block);
  return moved;
}

std::size_t Heap::GetAllocSize(void* block) {
  const MemTag& tag = TagOf(block, u"GetAllocSize");
  if (!tag.inUse)
    StopOnDamage(u"GetAllocSize", u"解放済みのメモリに対して確保メモリサイズの取得を行おうとしました", &tag);
  return tag.userSize;
}

void Heap::SetTime(std::uint16_t seconds) {
  const Guard lock(*this);
  time_ = seconds;
}

void Heap::DumpBlocks() const {
  const Guard lock(*this);
  for (const MemTag* tag = used_; tag; tag = tag->listNext) LogMemTag(*tag);
}

// Looks only above the size's own class, where every block is large enough, so that no list is ever searched.
MemTag* Heap::FindFree(std::size_t size) const {
  // Clears the bits up to and including the index: for index 3 the mask is 0xFFFFFFF0, so of lists
  // 3 and 5 only 5 remains.
  const auto bitsAbove = [](std::uint32_t bits, int index) { return bits & (~std::uint32_t{1} << index); };
  auto [row, list] = ClassOf(size);
  std::uint32_t lists = bitsAbove(listBits_[row], list);
  if (lists == 0) {
    const std::uint32_t rows = bitsAbove(rowBits_, row);
    if (rows == 0) return nullptr;
    row = std::countr_zero(rows);
    // Not 0, since a row's bit is set only while one of its lists holds a block.
    lists = listBits_[row];
  }
  return freeLists_[row][std::countr_zero(lists)];
}

// Hands out a block that is in no list.
void* Heap::Place(MemTag& tag, std::byte* user, std::size_t size, std::size_t alignment, std::source_location place) {
  // The block takes its number before the rest that is split off it.
  Stamp(tag, place.file_name(), place.line());
  SplitAt(tag, user + RoundUp(size, alignment) + kGuardSize);
  tag.user = user;
  tag.userSize = static_cast<std::uint32_t>(size);
  // The way back from the user address to the tag, stored because the alignment makes the gap
  // between them vary.
  reinterpret_cast<Distance*>(user)[-1] = static_cast<Distance>(user - StartOf(tag));
  AddUsed(tag);
  platform::MarkHandedOut(user, size);
  return user;
}

bool Heap::ResizeInPlace(MemTag& tag, std::size_t size, std::size_t alignment, std::source_location place) {
  if (size == tag.userSize && AlignUp(tag.user, alignment) == tag.user) {
    // Only the record of who asked for the block changes.
    std::byte* const user = tag.user;
    Stamp(tag, place.file_name(), place.line());
    tag.user = user;
    tag.userSize = static_cast<std::uint32_t>(size);
    return true;
  }
  // Counts a free follower as part of the block. Both tests come before Release, because once that
  // has run the block has to be placed again.
  const std::size_t room = EndOf(HasFreeFollower(tag) ? *tag.next : tag) - kGuardSize - tag.user;
  if (RoundUp(size, alignment) > room || AlignUp(tag.user, alignment) != tag.user) return false;
  Release(tag);
  Place(tag, tag.user, size, alignment, place);
  return true;
}

// Takes a block out of use and joins a free follower to it. It is then in no list.
void Heap::Release(MemTag& tag) {
  platform::MarkTakenBack(tag.user, RoundUp(tag.userSize, kAlignment));
  UnlinkFromList(used_, tag);
  tag.inUse = false;
  --usedCount_;
  // Comes before the join below, while the size is still the one that AddUsed counted.
  usedSize_ -= tag.size;
  --tag.chunk->usedCount;
  if (HasFreeFollower(tag)) {
    RemoveFree(*tag.next);
    AbsorbNext(tag);
  }
}

// Makes a free block of what lies after `end`, if that is enough for one.
void Heap::SplitAt(MemTag& tag, std::byte* end) {
  const auto remainder = static_cast<std::uint32_t>(EndOf(tag) - end);
  // Too small a rest stays with the block. A free follower has been joined by now, so the new free
  // block never borders another.
  if (remainder < kLeastBlockSize) return;
  MemTag& rest = *new (end) MemTag;
  rest.size = remainder;
  rest.chunk = tag.chunk;
  rest.hasPredecessor = true;
  rest.hasFollower = tag.hasFollower;
  Stamp(rest, "Free", 0);
  LinkTag(tags_, &tag, rest);
  AddFree(rest);
  tag.size -= remainder;
  tag.hasFollower = true;
  WriteGuards(tag);
}

// The next block must already be out of its free list. Its back guard serves the joined block,
// which ends at the same address.
void Heap::AbsorbNext(MemTag& tag) {
  MemTag& next = *tag.next;
  tag.size += next.size;
  tag.hasFollower = next.hasFollower;
  UnlinkTag(tags_, next);
}

void Heap::Stamp(MemTag& tag, const char* file, std::uint32_t line) {
  tag.magic = MemTag::kMagic;
  tag.file = file;
  tag.line = line;
  tag.id = nextId_++ & kIdMask;
  tag.time = time_;
  tag.heap = this;
  tag.user = nullptr;
  tag.userSize = 0;
  WriteGuards(tag);
}

void Heap::AddFree(MemTag& tag) {
  const auto [row, list] = ClassOf(tag.size);
  tag.inUse = false;
  tag.row = static_cast<std::uint8_t>(row);
  tag.list = static_cast<std::uint8_t>(list);
  LinkInList(freeLists_[row][list], nullptr, tag);
  listBits_[row] |= 1U << list;
  rowBits_ |= 1U << row;
  ++freeCount_;
  freeSize_ += tag.size;
}

// Goes by the row and list that AddFree noted in the tag, and needs the size still as it was then,
// or freeSize_ would drift.
void Heap::RemoveFree(MemTag& tag) {
  MemTag*& head = freeLists_[tag.row][tag.list];
  UnlinkFromList(head, tag);
  if (!head) listBits_[tag.row] &= ~(1U << tag.list);
  if (listBits_[tag.row] == 0) rowBits_ &= ~(1U << tag.row);
  --freeCount_;
  freeSize_ -= tag.size;
}

void Heap::AddUsed(MemTag& tag) {
  // Free blocks have no free neighbours and no chunk stays empty, so this is a step or two.
  MemTag* before = tag.previous;
  while (before && !before->inUse) before = before->previous;
  LinkInList(used_, before, tag);
  tag.inUse = true;
  ++usedCount_;
  usedSize_ += tag.size;
  ++tag.chunk->usedCount;
}

bool Heap::Grow(std::size_t size) {
  // FindFree passes over the size's own class, so the chunk has to reach a higher one.
  std::size_t enough = size;
  while (ClassOf(enough) <= ClassOf(size)) enough += std::max(kMegabyte, enough / 100);
  // The reserve is halved at each refusal: a growthSize_ of 8 MB tries 8, 4, 2 and 1 MB on top
  // before giving up.
  for (std::size_t extra = growthSize_;; extra /= 2) {
    if (AttachChunk(enough + extra)) return true;
    if (extra < 2 * kMegabyte) return false;
  }
}

bool Heap::AttachChunk(std::size_t size) {
  const std::span<std::byte> memory = source_.allocate(RoundUp(size, kAlignment) + sizeof(HeapChunk));
  if (memory.empty()) {
    AddLogTextU16(u"ヒープ用メモリの確保に失敗しました");
    return false;
  }
  HeapChunk& chunk = *new (memory.data()) HeapChunk;
  MemTag& tag = *new (&chunk + 1) MemTag;
  chunk.size = memory.size();
  chunk.tagAreaSize = (memory.size() - sizeof chunk) & ~(kAlignment - 1);
  chunk.usedCount = 0;
  chunk.firstTag = &tag;
  Link<&HeapChunk::previous, &HeapChunk::next, HeapChunk>(chunks_, nullptr, chunk);

  tag.size = static_cast<std::uint32_t>(chunk.tagAreaSize);
  tag.chunk = &chunk;
  // In tags_ this block may stand beside those of other chunks; the two flags keep it from being
  // joined with them.
  tag.hasPredecessor = tag.hasFollower = false;
  Stamp(tag, "Free", 0);
  LinkTag(tags_, nullptr, tag);
  AddFree(tag);
  return true;
}

void Heap::DetachChunk(HeapChunk& chunk) {
  ReportOddChunk(chunk);
  // The count said that nothing is in use. If it was wrong, giving the chunk back would pull memory from under someone.
  if (chunk.firstTag->inUse || chunk.firstTag->hasFollower) {
    StopOnDamage(
        u"SubHeapMemory",
        Format(u"使用しているメモリタグがある状態でヒープメモリを外そうとしました  HeapMemInfo->UseMemTagCount:%d",
               std::size_t{chunk.usedCount}));
  }
  // The tag and the chunk's header lie in the memory itself, so the links to them go before the
  // memory does.
  RemoveFree(*chunk.firstTag);
  UnlinkTag(tags_, *chunk.firstTag);
  Unlink<&HeapChunk::previous, &HeapChunk::next>(chunks_, chunk);
  source_.free({reinterpret_cast<std::byte*>(&chunk), std::size_t{chunk.size}});
}

}  // namespace varur
