/*
 * Under AddressSanitizer, checks that a tracked block is readable for just the bytes asked for,
 * through allocation, shrinking and freeing.
 */
#include <gtest/gtest.h>

#include "media/base/memory.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>

namespace varur {
namespace {

TEST(Memory, ShowsAddressSanitizerExactlyWhatIsHandedOut) {
  auto* const block = static_cast<char*>(TrackedAlloc(100));
  EXPECT_EQ(__asan_region_is_poisoned(block, 200), block + 100);
  EXPECT_TRUE(__asan_address_is_poisoned(block - 1));
  // The block stays in place, so bytes 13 to 99 have to become poisoned again.
  ASSERT_EQ(TrackedRealloc(block, 13), block);
  EXPECT_EQ(__asan_region_is_poisoned(block, 200), block + 13);
  TrackedFree(block);
  EXPECT_TRUE(__asan_address_is_poisoned(block));
}

}  // namespace
}  // namespace varur
#endif
