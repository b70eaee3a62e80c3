/*
 * Times the tracked heap against itself with fewer live blocks and against malloc, then handle
 * lookup against a checked vector index. Churn turns an allocator and two counts into a benchmark
 * body, so the heap cases differ only in those arguments. LookUp serves both of its sides, with a
 * flag that picks the way to the object.
 */
#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "harness/compare.h"
#include "media/base/handle_table.h"
#include "media/base/memory.h"

namespace {

struct Allocator {
  void* (*allocate)(std::size_t);
  void (*free)(void*);
};

// A lambda without captures converts to the plain function pointer that the field holds.
constexpr Allocator kTracked{[](std::size_t size) { return varur::TrackedAlloc(size); }, varur::TrackedFree};
constexpr Allocator kMalloc{std::malloc, std::free};

// Keeps `live` blocks of 16 to 4,095 bytes, and replaces `busy` of them, scattered among the rest, at random.
bench::Body Churn(Allocator allocator, std::size_t live, std::size_t busy) {
  // Captures by copy, since the body runs long after the arguments of Churn are gone.
  return [=](benchmark::State& state) {
    std::minstd_rand random;
    const auto allocate = [&] {
      // The shift picks one of eight bases from 16 to 2,048, and the next draw adds less than the
      // base. A shift of 3 gives 128 to 255 bytes, and the largest possible size is 2,048 + 2,047
      // = 4,095.
      const std::size_t least = 16 << random() % 8;
      return allocator.allocate(least + random() % least);
    };
    std::vector<void*> blocks(live);
    std::ranges::generate(blocks, allocate);
    // Only the first `busy` entries are replaced below. Shuffling first spreads them over the
    // memory handed out, instead of leaving them side by side in order of allocation.
    std::ranges::shuffle(blocks, random);
    for (auto _ : state) {
      // A reference, so that the new block takes the slot of the freed one and the number of live
      // blocks stays at `live`.
      void*& block = blocks[random() % busy];
      allocator.free(block);
      block = allocate();
    }
    // The library may call the body several times to settle on an iteration count, so each call
    // gives back all that it allocated.
    std::ranges::for_each(blocks, allocator.free);
  };
}

const bench::Comparison kHeap("base/heap", Churn(kTracked, 100'000, 1000), "1,000 live", Churn(kTracked, 1000, 1000));
const bench::Comparison kHeapMalloc("base/heap-malloc", Churn(kTracked, 100'000, 1000), "malloc",
                                    Churn(kMalloc, 100'000, 1000));
// With every block in play, nearly each step misses the processor's caches.
const bench::Comparison kHeapCold("base/heap-cold", Churn(kTracked, 100'000, 100'000), "malloc",
                                  Churn(kMalloc, 100'000, 100'000));

struct Picture : varur::HandleObject {
  int width = 1;
};

// Both sides reach the same objects in the same order.
void LookUp(benchmark::State& state, bool byHandle) {
  varur::HandleTable<Picture> table(varur::HandleType::kGraph);
  std::vector<Picture*> objects(1000);
  std::vector<int> keys;
  for (Picture*& object : objects) {
    object = table.Create();
    // The plain side uses this index in `objects`, so it relies on a new table numbering its
    // objects from 0 in order of creation.
    keys.push_back(byHandle ? object->Handle() : varur::HandleIndexOf(object->Handle()));
  }
  // The same seed and length give both sides the same permutation.
  std::ranges::shuffle(keys, std::minstd_rand());
  for (auto _ : state) {
    int sum = 0;
    if (byHandle) {
      for (const int handle : keys) sum += table.Get(handle)->width;
    } else {
      for (const int index : keys) sum += objects.at(index)->width;
    }
    // Every width is 1, so the sum is 1,000; this keeps the compiler from dropping the loop that
    // finds it.
    benchmark::DoNotOptimize(sum);
  }
}

const bench::Comparison kLookUp(
    "base/handle-lookup", [](benchmark::State& state) { LookUp(state, true); }, "vector::at",
    [](benchmark::State& state) { LookUp(state, false); });

}  // namespace
