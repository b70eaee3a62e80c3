/*
 * Holds two independent process-wide flags; being atomic, they can be read from any thread without
 * a lock, and neither setter touches the other flag.
 */
#include "media/base/library_phase.h"

#include <atomic>

namespace varur {
namespace {

std::atomic<bool> libraryStarted = false;
std::atomic<bool> libraryStarting = false;

}  // namespace

bool IsLibraryStarted() { return libraryStarted; }
bool IsLibraryStarting() { return libraryStarting; }

void SetLibraryStarted(bool started) { libraryStarted = started; }
void SetLibraryStarting(bool starting) { libraryStarting = starting; }

}  // namespace varur
