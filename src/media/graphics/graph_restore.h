// Brings the graphs' pixels back after the device has lost its textures.
#pragma once

#include "media/base/tracked.h"

namespace varur {

// Runs in place of ReloadAllGraphsDefault. Null selects that one again. The closure is kept in tracked memory, tagged
// with the line that made it.
using GraphRestoreCallback = TrackedFunction<void()>;
void SetGraphRestoreCallback(GraphRestoreCallback callback);
bool HasGraphRestoreCallback();

// Refills every graph from what it was made of. One whose source cannot be read any more is left as it is.
void ReloadAllGraphsDefault();

// For a back end that has new textures: runs the callback, then tells the listeners.
void RestoreAllGraphs();

// The library's own graphs are not restored but deleted, and made again when next needed.
int SetGraphDeleteOnDeviceRestore(int graph, bool deleted);
void DeleteLibraryInternalGraphs();

// 8 x 8 opaque white, for stages that need some texture; and 4 x 4 floats of noise. -1 if they cannot be made.
int AcquireWhiteTextureGraph();
int AcquireSsaoNoiseGraph();

}  // namespace varur
