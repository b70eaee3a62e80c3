// The seam to what start-up needs of the operating system itself.
#pragma once

#include <cstdint>

namespace varur::host {

// A single-threaded apartment for the calling thread.
bool StartCom();
void EndCom();

// Tells graphics which back ends there are to try.
void OfferBackends();

struct PhysicalMemory {
  std::uint64_t totalBytes = 0;
  std::uint64_t availableBytes = 0;
};
PhysicalMemory ReadPhysicalMemory();

}  // namespace varur::host
