/*
 * Exercises the tracked allocator and the buffers, containers and ring buffer that stand on it.
 * The thread tests load the allocator from several sides and then compare its counts, its own
 * checks and its dumps. Other tests make an allocation fail on purpose and verify that the old
 * contents survive. Several rely on blocks being given back, since the totals they compare cover
 * the whole process.
 */
#include "media/base/memory.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "media/base/buffer.h"
#include "media/base/ring_buffer.h"
#include "media/base/tracked.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using testing::HasSubstr;

// Just under 4 GB, a size that the tests below count on being refused.
constexpr std::size_t kTooMuch = 0xF0000000;

// Each block is filled with one byte, so blocks that overlap or lose data in a move show it.
void Churn(unsigned seed) {
  std::minstd_rand random(seed);
  std::vector<std::span<char>> blocks(100);
  for (int step = 0; step < 5000; ++step) {
    const std::size_t index = random() % blocks.size();
    // Within one thread the 100 indexes give 100 different bytes, so a block overwritten by
    // another of the same thread is noticed.
    const auto mark = static_cast<char>(index + seed * 31);
    auto& block = blocks[index];
    // Every 50th step may ask for up to 200000 bytes, the others for up to 600, so large and small
    // blocks mix.
    const std::size_t size = 1 + random() % (step % 50 == 0 ? 200000 : 600);
    const std::size_t alignment = 16 << random() % 5;
    // A third of the steps free first. The exchange leaves an empty span, so the call below then
    // allocates anew instead of resizing, and there are no old bytes to compare.
    if (step % 3 == 0) TrackedFree(std::exchange(block, {}).data());

    auto* const data = static_cast<char*>(TrackedReallocAligned(block.data(), size, alignment));
    // Only the shorter of the old and new lengths has to survive a resize.
    const std::size_t kept = std::min(size, block.size());
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignment, 0U);
    ASSERT_EQ(std::string_view(data, kept).find_first_not_of(mark), std::string_view::npos);
    block = {static_cast<char*>(std::memset(data, mark, size)), size};
    if (step % 1000 == 0) CheckTrackedHeaps();
  }
  for (const auto block : blocks) TrackedFree(block.data());
}

TEST(Memory, HoldsUnderManyThreads) {
  {
    std::vector<std::jthread> threads;
    for (unsigned seed = 1; seed <= 6; ++seed) threads.emplace_back(Churn, seed);
    threads.emplace_back([] {
      for (int i = 0; i < 1000; ++i) UpdateTrackedMemoryClock();
    });
  }
  CheckTrackedHeaps();
  // Compared with zero and not with an earlier count, so a block left behind by any earlier test
  // in the process fails here too.
  EXPECT_EQ(GetTrackedAllocCount(), 0U);
  EXPECT_EQ(GetTrackedAllocTotal(), 0U);
}

TEST(Memory, DumpsLiveBlocksWhenItRunsOutAndLosesNothing) {
  const test::LogCapture log;
  TrackedBuffer<int> numbers;
  Buffer nothing;
  // 512 ints are 2048 bytes and the empty buffer counts as one more, hence the 2049 bytes in 2
  // blocks at the end of the dump.
  ASSERT_TRUE(numbers.AllocateZeroed(512) && nothing.Allocate(0));
  numbers[511] = 5;

  EXPECT_FALSE(numbers.Resize(kTooMuch / sizeof(int)));
  // This many ints cannot be expressed in bytes by size_t, so the request has to fail and not wrap
  // to a small one.
  EXPECT_FALSE(numbers.Allocate(SIZE_MAX / 2));
  EXPECT_EQ(std::reduce(numbers.begin(), numbers.end()), 5);
  EXPECT_THAT(log.Text(), testing::StartsWith("\nAlloc memory dump\n\tsize:"));
  EXPECT_THAT(log.Text(), HasSubstr("memory_test.cpp"));
  EXPECT_THAT(log.Text(), testing::EndsWith("\tTotal size:2049(2.001kb)  Alloc num:2\n\n"));
}

// The library's own objects and containers are blocks like any other, tagged with the line that made them.
TEST(Memory, CountsObjectsAndContainers) {
  struct Record : TrackedObject {
    std::uint64_t value = 0;
  };
  const test::LogCapture log;
  const std::size_t blocks = GetTrackedAllocCount();
  const std::size_t total = GetTrackedAllocTotal();
  const int recordLine = __LINE__ + 2;
  {
    const std::unique_ptr<Record> record(new Record);
    TrackedVector<std::uint32_t> values{TrackedAllocator<std::uint32_t>()};
    values.reserve(10);
    const auto shared = MakeTrackedShared<std::uint64_t>(std::source_location::current(), 7);
    EXPECT_EQ(GetTrackedAllocCount(), blocks + 3);
    EXPECT_GE(GetTrackedAllocTotal(), total + sizeof(Record) + 40 + sizeof(std::uint64_t));
    DumpTrackedAllocs();
  }
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
  EXPECT_EQ(GetTrackedAllocTotal(), total);
  for (const int line : {recordLine, recordLine + 1, recordLine + 3})
    EXPECT_THAT(log.Text(), testing::ContainsRegex("memory_test.cpp +line:" + std::to_string(line) + " ")) << line;
}

// Each dump shows one moment, however many threads allocate meanwhile: its lines add up to its totals.
TEST(Memory, DumpsOneMoment) {
  constexpr int kDumps = 50;
  const test::LogCapture log;
  std::atomic<int> steps = 0;
  {
    std::vector<std::jthread> threads;
    for (unsigned seed = 1; seed <= 3; ++seed) {
      // The jthread passes in its own stop token. Leaving the scope asks for the stop and joins,
      // so the text is read only after the last thread has ended.
      threads.emplace_back([seed, &steps](const std::stop_token& stop) {
        std::minstd_rand random(seed);
        std::vector<void*> blocks(50);
        while (!stop.stop_requested()) {
          void*& block = blocks[random() % blocks.size()];
          // Null on the first visit to a slot, which TrackedFree has to accept.
          TrackedFree(block);
          block = TrackedAlloc(1 + random() % (random() % 4 == 0 ? 100'000 : 100));
          ++steps;
        }
        for (void* const block : blocks) TrackedFree(block);
      });
    }
    while (steps < 10'000) std::this_thread::yield();
    for (int i = 0; i < kDumps; ++i) DumpTrackedAllocs();
  }
  const std::string text = log.Text();
  int dumps = 0;
  for (std::size_t start = text.find("Alloc memory dump\n"); start != std::string::npos;
       start = text.find("Alloc memory dump\n", start + 1), ++dumps) {
    const std::size_t end = text.find("\tTotal size:", start);
    std::size_t lines = 0, userBytes = 0;
    std::istringstream dump(text.substr(start, end - start));
    for (std::string line; std::getline(dump, line);) {
      if (const auto user = line.find("user size:"); user != std::string::npos) {
        ++lines;
        // "user size:" is 10 characters long, and stoul skips the padding before the number.
        userBytes += std::stoul(line.substr(user + 10));
      }
    }
    std::size_t total = 0, count = 0;
    // The figure in kb is read but not stored, so a full match counts 2 fields.
    ASSERT_EQ(std::sscanf(text.c_str() + end, "\tTotal size:%zu(%*fkb)  Alloc num:%zu", &total, &count), 2);
    EXPECT_EQ(lines, count) << dumps;
    EXPECT_EQ(userBytes, total) << dumps;
  }
  EXPECT_EQ(dumps, kDumps);
}

TEST(Memory, ComparesWithTheSignReversed) {
  // 0xFF counts as 255 and not as -1, so the first text is the greater one, and greater gives -1
  // here.
  EXPECT_EQ(CompareMemoryBytes("A\xFF", "AA", 2), -1);
  EXPECT_EQ(CompareMemoryBytes("AA", "AB", 2), 1);
  EXPECT_EQ(CompareMemoryBytes("A", "B", 0), 0);
}

TEST(RingBuffer, KeepsBytesInOrderThroughWrappingGrowthAndAFailedGrowth) {
  const test::LogCapture log;
  std::vector<std::byte> source(3000);
  // A period of 251 does not divide the sizes used here, so bytes that land in the wrong place
  // show up.
  std::ranges::generate(source, [next = 0]() mutable { return static_cast<std::byte>(next++ % 251); });
  const std::span bytes(source);

  RingBuffer ring;
  ASSERT_TRUE(ring.Write(bytes.first(100)));
  // Growth makes room for one and a half times the bytes held, plus the new ones, plus 1000: 0 +
  // 100 + 1000.
  EXPECT_EQ(ring.Capacity(), 1100U);
  // 1000 bytes in and 800 out leave 200. The next 400 run past the end at 1100 and wrap, with no
  // growth needed.
  ASSERT_TRUE(ring.Write(bytes.subspan(100, 900)) && ring.Skip(800) && ring.Write(bytes.subspan(1000, 400)));
  EXPECT_EQ(ring.Capacity(), 1100U);

  EXPECT_FALSE(ring.Reserve(kTooMuch));
  EXPECT_THAT(log.Text(), HasSubstr("リングバッファの再確保に失敗しました"));
  // 600 held and 1600 new exceed 1100, so the wrapped contents have to move in order into a larger
  // buffer.
  ASSERT_TRUE(ring.Write(bytes.subspan(1400)));
  EXPECT_EQ(ring.Capacity(), 600 * 3 / 2 + 1600 + 1000U);

  std::vector<std::byte> read(2201);
  // One byte more than the 2200 held: the read is refused whole and takes nothing, as the next one
  // shows.
  EXPECT_FALSE(ring.Read(read));
  read.pop_back();
  EXPECT_TRUE(ring.Read(read));
  EXPECT_TRUE(std::ranges::equal(read, bytes.subspan(800)));
  EXPECT_EQ(ring.Size(), 0U);
}

}  // namespace
}  // namespace varur
