/*
 * Answers start-up queries with fixed results, including memory figures of 8 and 4 GiB.
 */
#include "media/library/host.h"

namespace varur::host {

bool StartCom() { return true; }
void EndCom() {}

void OfferBackends() {}

PhysicalMemory ReadPhysicalMemory() { return {std::uint64_t{8} << 30, std::uint64_t{4} << 30}; }

}  // namespace varur::host
