// Lets a native test or fuzzer make the system refuse large amounts of memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace test {

inline std::size_t largestPageAllocation = SIZE_MAX;

}  // namespace test
