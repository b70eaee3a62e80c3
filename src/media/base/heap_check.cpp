// How a heap finds and reports damage.
//
// This file and heap.cpp may read tags that AddressSanitizer forbids to all other code, so they pass on copies of a
// tag's fields, never references.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "media/base/heap.h"
#include "media/base/heap_block.h"
#include "media/base/log.h"

namespace varur {
namespace heap_block {
namespace {

constexpr std::u16string_view kBadMagic =
    u"メモリタグの MagicID が不正です、誤ったメモリアドレスが渡されたか、メモリが破壊されています";

// The arithmetic below is done on integers, since a damaged pointer may not point into the object
// it is compared with.
std::uintptr_t AddressOf(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// Keeps the last 17 characters at most, so "src/media/base/heap.cpp" becomes "dia/base/heap.cpp".
// The minimum stops the subtraction from wrapping when the name is shorter than that.
std::string_view FileTail(std::string_view file) {
  constexpr std::size_t kLength = 17;
  return file.empty() ? "NoName" : file.substr(file.size() - std::min(file.size(), kLength));
}

}  // namespace

// Finds the tag through the distance stored in the four bytes right before the user area. The
// block must not be null: address 0 counts as aligned, so the word before it would be read.
MemTag& TagOf(void* block, std::u16string_view operation) {
  constexpr Distance kFarthest = kHeaderSize + kLargestAlignment;
  // A misaligned pointer cannot have come from the heap, so nothing is read through it. The
  // distance 0 stands in and fails the next test.
  const Distance distance = AddressOf(block) % kAlignment == 0 ? static_cast<Distance*>(block)[-1] : 0;
  // The range keeps a damaged distance from leading far away before the magic is read. With a
  // header of 96 bytes, 96 to 65632 pass, in steps of 16.
  if (distance < kHeaderSize || distance > kFarthest || distance % kAlignment != 0) StopOnDamage(operation, kBadMagic);
  auto& tag = *reinterpret_cast<MemTag*>(static_cast<std::byte*>(block) - distance);
  // The tag is not handed on for the dump, because without its magic none of its fields can be
  // relied on.
  if (tag.magic != MemTag::kMagic) StopOnDamage(operation, kBadMagic);
  return tag;
}

void CheckGuards(const MemTag& tag, std::u16string_view operation) {
  if (GuardsAreIntact(tag)) return;
  StopOnDamage(operation, u"デバッグ領域の破壊を確認しました、メモリの不正なアクセスが発生したことが考えられます",
               &tag);
}

void LogMemTag(const MemTag& tag) {
  // The local copies here and the unary plus below turn the fields into values, so no reference
  // into the tag reaches Format.
  const std::size_t size = tag.size;
  const std::size_t userSize = tag.userSize;
  std::u16string line = Format(
      u"\tsize:%10d(%10.3fkb)  user size:%10d(%10.3fkb)  time:%05d  file:%-26s  line:%-6d  ID:%-5d  addr:%08llx  "
      u"data:[",
      size, static_cast<float>(size) / 1024, userSize, static_cast<float>(userSize) / 1024, +tag.time,
      FileTail(tag.file), +tag.line, +tag.id, AddressOf(tag.user));
  // Shows 16 bytes of the user area at most, and fewer when the block is smaller.
  for (std::size_t i = 0; i < std::min<std::size_t>(userSize, 16); ++i) {
    line += Format(i == 0 ? u"%02x" : u" %02x", static_cast<int>(tag.user[i]));
  }
  AddLogTextU16(line + u"]\n");
}

// The library's orderly end would need the heap, so it is not tried.
void StopOnDamage(std::u16string_view operation, std::u16string_view finding, const MemTag* tag) {
  // The finding is logged before the tag is read, so it is on record even if a damaged tag makes
  // the dump crash.
  AddLogFormatU16(u"%s%s%s", operation, operation.empty() ? u"" : u" Error : ", finding);
  if (tag) LogMemTag(*tag);
  std::_Exit(-1);
}

}  // namespace heap_block

using namespace heap_block;

// Each step relies on what the steps before it have established.
class HeapChecker {
 public:
  explicit HeapChecker(const Heap& heap) : heap_(heap) {}

  // CheckTags comes first because the later steps follow the links and read the fields of tags
  // that it has accepted. The user areas come last, as their test needs a sound used list.
  void Run() const {
    CheckTags();
    CheckTotalSize();
    CheckNeighbours();
    CheckUsedList();
    CheckFreeLists();
    CheckUserAreas();
  }

 private:
  static constexpr std::u16string_view kOperation = u"HeapErrorCheck";

  // The values are evaluated at the call even when the condition holds, so they must be readable
  // in either case; only the formatting waits for a failure. A null tag leaves out the dump.
  static void Require(bool holds, const MemTag* tag, std::u16string_view finding, auto... values) {
    if (!holds) StopOnDamage(kOperation, Format(finding, values...), tag);
  }

  // A start below the first tag wraps to a huge offset and fails the first comparison. The second
  // subtracts instead of adding, so a huge size cannot overflow: with an area of 1000 and an
  // offset of 900, size 100 passes and 101 does not.
  static bool IsInside(const HeapChunk& chunk, const void* start, std::size_t size) {
    const std::uintptr_t offset = AddressOf(start) - AddressOf(chunk.firstTag);
    return offset <= chunk.tagAreaSize && size <= chunk.tagAreaSize - offset;
  }

  // Each finding is looked for in every tag before the next one is.
  void CheckTags() const {
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) {
      std::uint32_t magic = 0;
      // Copied as bytes because the tag's alignment is not yet established. The loop reads `next`
      // only after both tests have passed.
      std::memcpy(&magic, static_cast<const void*>(tag), sizeof magic);
      Require(magic == MemTag::kMagic, nullptr, kBadMagic);
      // The other fields of a tag out of line cannot be read, so this finding cannot wait for its turn.
      Require(AddressOf(tag) % kAlignment == 0, nullptr,
              u"メモリタグのアラインが不正です  Heap->UseSeparateInfo = FALSE");
    }
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) {
      Require(IsInside(*tag->chunk, tag, tag->size), tag,
              u"メモリタグが確保したヒープメモリの範囲にありません  Heap->UseSeparateInfo = FALSE");
    }
    // Guards are part of the block, so they are read only once all blocks are known to lie inside
    // their chunks.
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) CheckGuards(*tag, kOperation);
  }

  // Blocks fill a chunk's tag area without gaps, so the sum of their sizes must match both the
  // heap's running totals and the sum of the areas. An area of 4096 bytes may hold blocks of 144
  // and 3952, for example.
  void CheckTotalSize() const {
    std::size_t inTags = 0;
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) inTags += tag->size;
    const std::size_t counted = heap_.usedSize_ + heap_.freeSize_;
    Require(inTags == counted, nullptr,
            u"総メモリサイズが一致しません  TotalSize:%lld   ( Heap->TotalUseSize + Heap->TotalFreeSize ):%lld", inTags,
            counted);

    std::size_t inChunks = 0;
    for (const HeapChunk* chunk = heap_.chunks_; chunk; chunk = chunk->next) inChunks += chunk->tagAreaSize;
    Require(inTags == inChunks, nullptr, u"総メモリサイズが一致しません  TotalSize:%lld   TotalSize2:%lld", inTags,
            inChunks);
  }

  void CheckNeighbours() const {
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) {
      // The tag before may belong to another chunk and then need not touch this one, so only
      // `hasPredecessor` demands that the addresses meet. A set flag with a null `previous` fails,
      // since null never equals the tag.
      const void* const previousEnd = tag->previous ? EndOf(*tag->previous) : nullptr;
      Require(!tag->hasPredecessor || previousEnd == tag, tag,
              u"メモリタグの連結情報が不正です  ( MemTag->Prev + MemTag->Prev->Size ):0x%016llx  MemTag:0x%016llx",
              previousEnd, tag);
    }
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) {
      const void* const end = EndOf(*tag);
      Require(!tag->hasFollower || end == tag->next, tag,
              u"メモリタグの連結情報が不正です  MemTag->Next:0x%016llx  ( MemTag + MemTag->Size ):0x%016llx", tag->next,
              end);
    }
    // Two free blocks side by side in a chunk should have been merged into one.
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) {
      Require(tag->inUse || !tag->hasPredecessor || tag->previous->inUse, tag,
              u"空きメモリタグが下位メモリアドレス方向に連続しています");
    }
    // The same pair seen from its lower block. This still finds it when the upper block's
    // `hasPredecessor` is wrongly clear.
    for (const MemTag* tag = heap_.tags_; tag; tag = tag->next) {
      Require(tag->inUse || !tag->hasFollower || tag->next->inUse, tag,
              u"空きメモリタグが上位メモリアドレス方向に連続しています");
    }
  }

  // The flag test catches a free block in the list; the count and the size catch a used block that
  // has dropped out of it.
  void CheckUsedList() const {
    std::size_t count = 0;
    std::size_t size = 0;
    for (const MemTag* tag = heap_.used_; tag; tag = tag->listNext) {
      Require(tag->inUse, tag, u"使用メモリタグのリストの中に空きメモリタグがありました");
      ++count;
      size += tag->size;
    }
    Require(count == heap_.usedCount_, nullptr, u"使用メモリタグの数が一致しません  UseNum:%d  Heap->UseTagNum:%d",
            count, heap_.usedCount_);
    Require(size == heap_.usedSize_, nullptr,
            u"使用メモリのサイズが一致しません  TotalUseSize:%lld  Heap->TotalUseSize:%lld", size, heap_.usedSize_);
  }

  // Calls `visit` with the head and the class of every list that the bitmaps name.
  void ForEachNamedList(auto visit) const {
    // Clearing the lowest set bit moves on to the next row: 20 names row 2, then becomes 16 and
    // names row 4.
    for (std::uint32_t rows = heap_.rowBits_; rows != 0; rows &= rows - 1) {
      const int row = std::countr_zero(rows);
      for (std::uint32_t lists = heap_.listBits_[row]; lists != 0; lists &= lists - 1) {
        const int list = std::countr_zero(lists);
        visit(heap_.freeLists_[row][list], SizeClass{row, list});
      }
    }
  }

  void ForEachListedTag(auto visit) const {
    ForEachNamedList([&](const MemTag* head, SizeClass listed) {
      for (const MemTag* tag = head; tag; tag = tag->listNext) visit(*tag, listed);
    });
  }

  // Like the tags, each finding is looked for in every list before the next one is.
  void CheckFreeLists() const {
    ForEachNamedList([](const MemTag* head, SizeClass) {
      Require(head != nullptr, nullptr, u"TLSFエラー　　カテゴリ２テーブルエラー");
    });
    ForEachListedTag([](const MemTag& tag, SizeClass listed) {
      // The class is worked out afresh from the size. A block of 144 bytes gives row 7 and, as 144
      // >> 2 is 36, list 4, which takes 144 to 147.
      const SizeClass actual = ClassOf(tag.size);
      Require(actual == listed, &tag, u"TLSFエラー　　空きメモリタグサイズエラー  MSB:%d  i:%d  SLI:%d  j:%d",
              actual.row, listed.row, actual.list, listed.list);
    });
    // The tag's own record of its list is compared as well, since it can be wrong while the block
    // sits in the right list.
    ForEachListedTag([](const MemTag& tag, SizeClass) {
      const SizeClass actual = ClassOf(tag.size);
      Require(actual == SizeClass{tag.row, tag.list}, &tag,
              u"TLSFエラー　　空きメモリタグカテゴリ情報エラー  MemTag->FLI:%d  MSB:%d  MemTag->SLI:%d  SLI:%d",
              tag.row, actual.row, tag.list, actual.list);
    });
    ForEachListedTag([](const MemTag& tag, SizeClass) {
      Require(!tag.inUse, &tag, u"TLSFエラー　　空きメモリタグリストに使用メモリタグが含まれていました");
    });
    // A row bit without list bits makes ForEachNamedList skip the row silently, so it needs a look
    // of its own.
    for (std::uint32_t rows = heap_.rowBits_; rows != 0; rows &= rows - 1) {
      Require(heap_.listBits_[std::countr_zero(rows)] != 0, nullptr, u"TLSFエラー　　カテゴリ１テーブルエラー");
    }

    std::size_t count = 0;
    std::size_t size = 0;
    ForEachListedTag([&](const MemTag& tag, SizeClass) {
      ++count;
      size += tag.size;
    });
    // A free block in a list whose bit is clear was never visited, so it shows up here as a count
    // that is too small.
    Require(count == heap_.freeCount_, nullptr, u"空きメモリタグの数が一致しません  FreeNum:%d  Heap->FreeTagNum:%d",
            count, heap_.freeCount_);
    Require(size == heap_.freeSize_, nullptr,
            u"空きメモリのサイズが一致しません  TotalFreeSize:%lld  Heap->TotalFreeSize:%lld", size, heap_.freeSize_);
  }

  // A tag that fails here is not dumped: that would read its user area.
  void CheckUserAreas() const {
    for (const MemTag* tag = heap_.used_; tag; tag = tag->listNext) {
      // Tests only the 16 bytes that all blocks share, not a larger alignment that the caller may
      // have asked for.
      Require(AddressOf(tag->user) % kAlignment == 0, nullptr,
              u"ユーザーメモリのアラインが指定されたアラインと異なります  MemTag->UserAddress:0x%016llx  "
              u"Heap->Aligned:0x%08x",
              AddressOf(tag->user), kAlignment);
    }
    for (const MemTag* tag = heap_.used_; tag; tag = tag->listNext) {
      Require(IsInside(*tag->chunk, tag->user, tag->userSize), nullptr,
              u"ユーザーメモリが確保したヒープメモリの範囲にありません  Heap->UseSeparateInfo = FALSE");
    }
  }

  const Heap& heap_;
};

// The lock is held for the whole walk, so no block changes between two steps. With
// HeapLocking::kByOwner the guard does nothing and the owner must hold its own lock here.
void Heap::Check() const {
  const Guard lock(*this);
  HeapChecker(*this).Run();
}

}  // namespace varur
