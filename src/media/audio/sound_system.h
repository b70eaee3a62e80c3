// The sound system as a whole: its start and end, and its share of the message pump. Every function is harmless while
// the system is not started.
#pragma once

namespace varur {

// -1 when it is started already or no output can be opened.
int StartUpSoundSystem();
int ShutDownSoundSystem();
bool IsSoundOutputOpen();

// Refills streams, BEEP sounds and soft-sound players. The sound update thread calls it every 10 ms.
void FeedSounds();

// For the pump, also while it waits for an inactive window: feeds the sounds if there is no update thread, and deletes
// those that were to go once finished.
void RunSoundBackgroundWork();
// For every pump pass: moves the output over when the default device has changed.
void FollowDefaultSoundDevice();

// Holds everything that plays, or lets it go on. A held sound still counts as playing.
int SuspendResumeSounds(bool suspend);

}  // namespace varur
