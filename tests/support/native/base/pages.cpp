// Pages from mmap, with AddressSanitizer told which of their bytes may be touched.
#include "support/native/base/pages.h"

#include <sys/mman.h>

#include <array>
#include <mutex>
#include <utility>

#include "media/base/platform.h"

// Null in the builds without the sanitizer. The sanitizer's own names are reserved ones.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
[[gnu::weak]] void __asan_poison_memory_region(const volatile void* start, std::size_t size);
[[gnu::weak]] void __asan_unpoison_memory_region(const volatile void* start, std::size_t size);
[[gnu::weak]] void __lsan_register_root_region(const void* start, std::size_t size);
[[gnu::weak]] void __lsan_unregister_root_region(const void* start, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace varur::platform {
namespace {

constexpr std::size_t kGranule = 1 << 20;

// Marking megabytes is slow and a fuzzer empties the heaps on every run, so the last regions freed are kept for reuse.
std::mutex spareMutex;
std::array<std::span<std::byte>, 4> spares;
std::size_t oldestSpare = 0;

}  // namespace

std::span<std::byte> AllocatePages(std::size_t size) {
  if (size > test::largestPageAllocation) return {};
  size = (size + kGranule - 1) / kGranule * kGranule;
  const std::scoped_lock lock(spareMutex);
  for (auto& spare : spares) {
    if (spare.size() == size) return std::exchange(spare, {});
  }

  void* const start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return {};
  MarkTakenBack(start, size);
  if (__lsan_register_root_region) __lsan_register_root_region(start, size);
  return {static_cast<std::byte*>(start), size};
}

void FreePages(std::span<std::byte> pages) {
  const std::scoped_lock lock(spareMutex);
  std::swap(pages, spares[oldestSpare++ % spares.size()]);
  if (pages.empty()) return;

  if (__lsan_unregister_root_region) __lsan_unregister_root_region(pages.data(), pages.size());
  MarkHandedOut(pages.data(), pages.size());
  munmap(pages.data(), pages.size());
}

void MarkHandedOut(const void* start, std::size_t size) {
  if (__asan_unpoison_memory_region) __asan_unpoison_memory_region(start, size);
}

void MarkTakenBack(const void* start, std::size_t size) {
  if (__asan_poison_memory_region) __asan_poison_memory_region(start, size);
}

}  // namespace varur::platform
