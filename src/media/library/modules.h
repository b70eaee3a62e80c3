// The order in which the modules start and end.
#pragma once

namespace varur {

// Needs COM. Stops at the first module that cannot be done without.
bool StartModules();

// Also clears up after a start that got only part of the way.
void EndModules();

}  // namespace varur
