#include "media/base/memory.h"

#include <gmock/gmock.h>

#include <cstring>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "media/base/buffer.h"
#include "media/base/ring_buffer.h"
#include "support/log_capture/log_capture.h"

namespace varur {
namespace {

using testing::HasSubstr;

constexpr std::size_t kTooMuch = 0xF0000000;

// Each block is filled with one byte, so blocks that overlap or lose data in a move show it.
void Churn(unsigned seed) {
  std::minstd_rand random(seed);
  std::vector<std::span<char>> blocks(100);
  for (int step = 0; step < 5000; ++step) {
    const std::size_t index = random() % blocks.size();
    const auto mark = static_cast<char>(index + seed * 31);
    auto& block = blocks[index];
    const std::size_t size = 1 + random() % (step % 50 == 0 ? 200000 : 600);
    const std::size_t alignment = 16 << random() % 5;
    if (step % 3 == 0) TrackedFree(std::exchange(block, {}).data());

    auto* const data = static_cast<char*>(TrackedReallocAligned(block.data(), size, alignment));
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
  EXPECT_EQ(GetTrackedAllocCount(), 0U);
  EXPECT_EQ(GetTrackedAllocTotal(), 0U);
}

TEST(Memory, DumpsLiveBlocksWhenItRunsOutAndLosesNothing) {
  const test::LogCapture log;
  TrackedBuffer<int> numbers;
  Buffer nothing;
  ASSERT_TRUE(numbers.AllocateZeroed(512) && nothing.Allocate(0));
  numbers[511] = 5;

  EXPECT_FALSE(numbers.Resize(kTooMuch / sizeof(int)));
  EXPECT_FALSE(numbers.Allocate(SIZE_MAX / 2));
  EXPECT_EQ(std::reduce(numbers.begin(), numbers.end()), 5);
  EXPECT_THAT(log.Text(), testing::StartsWith("\nAlloc memory dump\n\tsize:"));
  EXPECT_THAT(log.Text(), HasSubstr("memory_test.cpp"));
  EXPECT_THAT(log.Text(), testing::EndsWith("\tTotal size:2049(2.001kb)  Alloc num:2\n\n"));
}

TEST(Memory, ComparesWithTheSignReversed) {
  EXPECT_EQ(CompareMemoryBytes("A\xFF", "AA", 2), -1);
  EXPECT_EQ(CompareMemoryBytes("AA", "AB", 2), 1);
  EXPECT_EQ(CompareMemoryBytes("A", "B", 0), 0);
}

TEST(RingBuffer, KeepsBytesInOrderThroughWrappingGrowthAndAFailedGrowth) {
  const test::LogCapture log;
  std::vector<std::byte> source(3000);
  std::ranges::generate(source, [next = 0]() mutable { return static_cast<std::byte>(next++ % 251); });
  const std::span bytes(source);

  RingBuffer ring;
  ASSERT_TRUE(ring.Write(bytes.first(100)));
  EXPECT_EQ(ring.Capacity(), 1100U);
  ASSERT_TRUE(ring.Write(bytes.subspan(100, 900)) && ring.Skip(800) && ring.Write(bytes.subspan(1000, 400)));
  EXPECT_EQ(ring.Capacity(), 1100U);

  EXPECT_FALSE(ring.Reserve(kTooMuch));
  EXPECT_THAT(log.Text(), HasSubstr("リングバッファの再確保に失敗しました"));
  ASSERT_TRUE(ring.Write(bytes.subspan(1400)));
  EXPECT_EQ(ring.Capacity(), 600 * 3 / 2 + 1600 + 1000U);

  std::vector<std::byte> read(2201);
  EXPECT_FALSE(ring.Read(read));
  read.pop_back();
  EXPECT_TRUE(ring.Read(read));
  EXPECT_TRUE(std::ranges::equal(read, bytes.subspan(800)));
  EXPECT_EQ(ring.Size(), 0U);
}

}  // namespace
}  // namespace varur
