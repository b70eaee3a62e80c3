#include "media/base/heap.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

#include "media/base/heap_block.h"
#include "support/log_capture/log_capture.h"

namespace varur {

// Reaches the records that only the heap itself writes.
struct HeapInspector {
  static std::uint32_t& RowBits(Heap& heap) { return heap.rowBits_; }
  static std::uint32_t& ListBits(Heap& heap, int row) { return heap.listBits_[row]; }
};

namespace {

using namespace heap_block;
using testing::HasSubstr;

constexpr std::size_t kMegabyte = 1 << 20;

// A heap whose chunks can be counted and refused.
class HeapTest : public testing::Test {
 protected:
  HeapTest() {
    requests.clear();
    largestChunk = SIZE_MAX;
  }

  std::byte* Allocate(std::size_t size, std::size_t alignment = 0) {
    return static_cast<std::byte*>(heap.Allocate(size, alignment, std::source_location::current()));
  }
  static void* Resize(void* block, std::size_t size) { return Heap::Reallocate(block, size, 0, {}); }
  static MemTag& Tag(std::byte* block) { return *reinterpret_cast<MemTag*>(block - kHeaderSize); }

  static std::span<std::byte> AllocateChunk(std::size_t size) {
    requests.push_back(size);
    if (size > largestChunk) return {};
    ++liveChunks;
    return {new (std::align_val_t{16}) std::byte[size], size};
  }
  static void FreeChunk(std::span<std::byte> chunk) {
    --liveChunks;
    operator delete[](chunk.data(), std::align_val_t{16});
  }

  static inline std::vector<std::size_t> requests;
  static inline std::size_t largestChunk;
  static inline int liveChunks = 0;

  test::LogCapture log;
  Heap heap{4 * kMegabyte, {AllocateChunk, FreeChunk}};
};

TEST_F(HeapTest, TakesAChunkWhenNeededAndReturnsItWithItsLastBlock) {
  void* const first = Allocate(100);
  void* const second = Allocate(100);
  EXPECT_THAT(requests, testing::ElementsAre(testing::Gt(5 * kMegabyte)));
  void* const large = Allocate(6 * kMegabyte);
  EXPECT_EQ(liveChunks, 2);
  Heap::Free(large);
  Heap::Free(first);
  EXPECT_EQ(liveChunks, 1);
  Heap::Free(second);
  EXPECT_EQ(liveChunks, 0);
  heap.Check();
}

TEST_F(HeapTest, AsksForLessWhenMemoryIsShortAndSurvivesARefusal) {
  largestChunk = 3 * kMegabyte;
  std::byte* const block = Allocate(100);
  ASSERT_TRUE(block);
  EXPECT_EQ(requests.size(), 3U);
  block[0] = std::byte{7};
  EXPECT_EQ(Resize(block, 4 * kMegabyte), nullptr);
  EXPECT_EQ(Allocate(SIZE_MAX - 8), nullptr);
  EXPECT_EQ(block[0], std::byte{7});
  // Each failed try writes the same text, with no line break.
  EXPECT_THAT(log.Text(), HasSubstr("ヒープ用メモリの確保に失敗しましたヒープ用メモリの確保に失敗しました"));
  heap.Check();
}

TEST_F(HeapTest, ResizesInPlaceWhileThereIsRoom) {
  std::byte* const block = Allocate(1000);
  void* const neighbour = Allocate(1000);
  Allocate(1);
  std::memset(block, 0x5A, 1000);
  EXPECT_EQ(Resize(block, 10), block);
  Heap::Free(neighbour);
  EXPECT_EQ(Resize(block, 2000), block);
  auto* const moved = static_cast<std::byte*>(Resize(block, 3000));
  EXPECT_NE(moved, block);
  EXPECT_EQ(moved[9], std::byte{0x5A});
  EXPECT_EQ(Heap::GetAllocSize(moved), 3000U);
  heap.Check();
}

// Even at the same size: a block that is not aligned as asked is of no use to the caller.
TEST_F(HeapTest, AResizeMovesABlockToTheAlignmentAskedFor) {
  std::byte* block = Allocate(120);
  if (reinterpret_cast<std::uintptr_t>(block) % 256 == 0) block = Allocate(120);  // 272 bytes further on
  block[0] = std::byte{9};
  auto* const moved = static_cast<std::byte*>(Heap::Reallocate(block, 120, 256, {}));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(moved) % 256, 0U);
  EXPECT_EQ(moved[0], std::byte{9});
  heap.Check();
}

// With four-byte pointers a block's record, guards and distance word come to 96 bytes before the user area and
// a block needs 144 bytes; eight-byte pointers widen the record to 128 and 176.
TEST_F(HeapTest, LaysOutABlockAroundItsRecord) {
  const std::size_t header = sizeof(void*) == 4 ? 96 : 128;
  const std::size_t least = sizeof(void*) == 4 ? 144 : 176;
  const auto blockSize = [](std::byte* block) {
    const std::uint32_t distance = reinterpret_cast<const std::uint32_t*>(block)[-1];
    return std::pair(distance, std::size_t{reinterpret_cast<const MemTag*>(block - distance)->size});
  };
  EXPECT_EQ(blockSize(Allocate(3)), std::pair(std::uint32_t(header), header + 16 + 16));

  const struct {
    std::size_t shrunk;
    std::size_t size;  // Of the whole block after the shrink.
  } cases[] = {
      {1008 - least + 16, header + 1008 + 16},  // The rest, 16 bytes short of a block, stays with it.
      {1008 - least, header + 1008 - least + 16},
  };
  for (const auto& [shrunk, size] : cases) {
    std::byte* const block = Allocate(1008);
    Allocate(1);  // So that the rest cannot join a free follower.
    EXPECT_EQ(Resize(block, shrunk), block);
    EXPECT_EQ(blockSize(block).second, size) << shrunk;
  }
  heap.Check();
}

TEST_F(HeapTest, NumbersEachBlockBeforeTheRestSplitOffIt) {
  // The chunk's one free block is number 0.
  std::byte* const first = Allocate(100);   // 1, and its rest 2
  std::byte* const second = Allocate(100);  // 3, and its rest 4
  EXPECT_EQ(Resize(second, 100), second);   // 5, with no new rest
  std::byte* const third = Allocate(100);
  EXPECT_EQ(std::tuple(Tag(first).id, Tag(second).id, Tag(third).id), std::tuple(1U, 5U, 6U));
  heap.Check();
}

TEST_F(HeapTest, DumpsWhoAskedForEachBlock) {
  heap.SetTime(42);
  const auto place = std::source_location::current();
  std::memcpy(heap.Allocate(3, 0, place), "\x01\xAB\x00", 3);
  heap.DumpBlocks();
  EXPECT_THAT(log.Text(),
              HasSubstr("user size:         3(     0.003kb)  time:00042  file:ase/heap_test.cpp           line:" +
                        std::to_string(place.line())));
  EXPECT_THAT(log.Text(), testing::EndsWith("  data:[01 ab 00]\n"));
}

// Used, free, used, used, and the free rest of the chunk.
class HeapDamageTest : public HeapTest {
 protected:
  HeapDamageTest() { Heap::Free(freed); }

  // The log's bytes may not survive the pipe of a dying process, so it is searched there.
  void ExpectStop(std::string_view message, const std::function<void()>& damage) {
    const auto run = [&] {
      SetLogListener([&](std::u16string_view text) {
        if (Utf16ToUtf8(text).contains(message)) std::fputs("as expected", stderr);
        std::fflush(stderr);
      });
      platform::MarkHandedOut(&Tag(first), 4096);
      damage();
      heap.Check();
    };
    EXPECT_DEATH(run(), "as expected") << message;
  }

  std::byte* const first = Allocate(32);
  std::byte* const freed = Allocate(32);
  std::byte* const block = Allocate(32);
  std::byte* const last = Allocate(32);
};

TEST_F(HeapDamageTest, MisuseStopsTheCallThatMeetsIt) {
  ExpectStop("FreeMemory Error : 解放済み", [&] { Heap::Free(freed); });
  ExpectStop("file:ase/heap_test.cpp", [&] { Heap::Free(freed); });  // the dump line names who had the block
  ExpectStop("ReallocMemory Error : 解放済み", [&] { Resize(freed, 8); });
  ExpectStop("GetAllocSize Error : 解放済み", [&] { Heap::GetAllocSize(freed); });
  ExpectStop("FreeMemory Error : メモリタグの MagicID", [&] { Heap::Free(block + 1); });
  ExpectStop("ReallocMemory Error : メモリタグの MagicID", [&] { Tag(block).magic = 0, Resize(block, 8); });
  ExpectStop("FreeMemory Error : デバッグ領域", [&] { block[32] = {}, Heap::Free(block); });
  ExpectStop("ReallocMemory Error : デバッグ領域", [&] { block[32] = {}, Resize(block, 8); });
  ExpectStop("SubHeapMemory Error : 使用しているメモリタグ", [&] { Tag(last).chunk->usedCount = 1, Heap::Free(last); });
}

TEST_F(HeapDamageTest, TheCheckFindsBrokenRecords) {
  ExpectStop("MagicID が不正", [&] { Tag(block).magic = 0; });
  ExpectStop("メモリタグが確保したヒープメモリの範囲にありません", [&] { Tag(block).size = 1 << 30; });
  ExpectStop("デバッグ領域の破壊", [&] { StartOf(Tag(freed))[kTagSize] = {}; });
  // A finding in a later tag comes before a later finding in an earlier tag.
  ExpectStop("MagicID が不正", [&] { StartOf(Tag(first))[kTagSize] = {}, Tag(last).magic = 0; });
  ExpectStop("MagicID が不正", [&] { Tag(block).next = reinterpret_cast<MemTag*>(last + 8); });
  ExpectStop("メモリタグのアラインが不正", [&] {
    std::memcpy(last + 8, &MemTag::kMagic, sizeof MemTag::kMagic);
    Tag(block).next = reinterpret_cast<MemTag*>(last + 8);
  });
  ExpectStop("総メモリサイズが一致しません", [&] { Tag(first).next = &Tag(block); });
  ExpectStop("TotalSize2", [&] { Tag(first).chunk->tagAreaSize += 16; });
  ExpectStop("連結情報が不正", [&] { Tag(block).previous = &Tag(first); });
  ExpectStop("方向に連続しています", [&] { Tag(block).inUse = false; });
  ExpectStop("連結情報が不正", [&] { Tag(block).inUse = false, Tag(last).previous = &Tag(first); });  // links first
  ExpectStop("リストの中に空きメモリタグ", [&] { Tag(first).listNext = &Tag(freed); });
  ExpectStop("使用メモリタグの数が一致しません", [&] { Tag(first).listNext = &Tag(last); });
  ExpectStop("空きメモリタグサイズエラー", [&] { Tag(freed).listNext = Tag(last).next; });
  ExpectStop("カテゴリ情報エラー", [&] { ++Tag(freed).list; });
  ExpectStop("リストに使用メモリタグ", [&] { Tag(freed).inUse = true; });
  // A row that names a list but holds none, and a list that is named but empty.
  const auto nameAnEmptyRow = [&] { HeapInspector::RowBits(heap) |= 1; };
  const auto nameAnEmptyList = [&] {
    HeapInspector::ListBits(heap, Tag(freed).row) |= 1U << ((Tag(freed).list + 1) % 32);
  };
  ExpectStop("カテゴリ１テーブルエラー", nameAnEmptyRow);
  ExpectStop("カテゴリ２テーブルエラー", nameAnEmptyList);
  // Each finding is looked for in every list before the next one is, the rows last.
  ExpectStop("カテゴリ２テーブルエラー", [&] { nameAnEmptyRow(), nameAnEmptyList(); });
  ExpectStop("空きメモリタグサイズエラー", [&] { ++Tag(freed).list, Tag(freed).listNext = Tag(last).next; });
  ExpectStop("ユーザーメモリのアライン", [&] { ++Tag(block).user; });
  ExpectStop("ユーザーメモリが確保したヒープメモリの範囲にありません", [&] { Tag(block).userSize = 1 << 30; });
  ExpectStop("ユーザーメモリのアライン", [&] { Tag(first).userSize = 1 << 30, ++Tag(last).user; });
}

}  // namespace
}  // namespace varur
