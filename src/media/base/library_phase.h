// Where the library stands between its start and its end.
#pragma once

namespace varur {

// A library that is ending still counts as started until its last module has gone.
bool IsLibraryStarted();
// True while start-up runs, its last steps included, which already count as started.
bool IsLibraryStarting();

// For media/library.
void SetLibraryStarted(bool started);
void SetLibraryStarting(bool starting);

}  // namespace varur
