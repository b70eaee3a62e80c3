/*
 * A music handle is only looked up here, never played: a valid one gives 0, and stopping it just
 * lets five waiting passes run first.
 */
#include "media/audio/music.h"

#include "media/audio/sound_state.h"
#include "media/base/library_state.h"

namespace varur {

int IsMusicHandlePlaying(int handle) { return SoundSystem() && SoundSystem()->music.Get(handle) ? 0 : -1; }

int StopMusicHandle(int handle) {
  constexpr int kPassesForNotifications = 5;
  if (IsMusicHandlePlaying(handle) < 0) return -1;
  for (int pass = 0; pass < kPassesForNotifications; ++pass) PumpWhileWaiting();
  return 0;
}

int StopAndDeleteLibraryMusic() { return 0; }

}  // namespace varur
