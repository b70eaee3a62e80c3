// Music handles. MIDI is played by the program through a library of its own, so no device stands behind these.
#pragma once

namespace varur {

// 0, or -1 for an invalid handle.
int IsMusicHandlePlaying(int handle);
int StopMusicHandle(int handle);

// For the library's end. The library keeps no music of its own, so there is nothing to stop.
int StopAndDeleteLibraryMusic();

}  // namespace varur
