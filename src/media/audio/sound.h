// Plays and controls the sound handles that sound_loading.h makes. Any thread may call these. They give -1 for an
// invalid handle, and complete a pending load first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "media/base/vector.h"

namespace varur {

// A sound with a loop point loops whatever the type.
enum class PlayType {
  kWait = 0,  // Pumps messages until the sound has ended; main thread only.
  kOnce = 1,
  kLoop = 3,
};

enum class StopMode { kNow, kAtEnd };

// Levels are in hundredths of a decibel.
inline constexpr int kSilentLevel = -10000;
inline constexpr int kFullPan = 10000;
inline constexpr int kVolumeChannels = 8;

// A handle with n buffers sounds up to n times at once. Without `fromTop` it goes on from its position, and nothing
// happens if the buffer whose turn it is still plays.
int PlaySoundHandle(int handle, PlayType type, bool fromTop = true);
int StopSoundHandle(int handle, StopMode mode = StopMode::kNow);
int IsSoundHandlePlaying(int handle);

int DeleteSoundHandle(int handle);
// The message pump deletes the handle once it does not play. Main thread only.
int DeleteSoundHandleWhenFinished(int handle);
// All but those loaded with `keepOnDeleteAll`.
int DeleteAllSoundHandles();

// The older curve falls by 10 dB for a tenth of the volume, the usual one by 50. May be set before start-up.
void SetSoundVolumeCurveMode(bool olderCurve);
// 0 to 255; more amplifies.
int SetSoundHandleVolume(int volume, int handle);
// These two count from silence: 10000 plus the level.
int SetSoundHandleVolumeDb(int volume, int handle);
int GetSoundHandleChannelVolume(int channel, int handle);

// From -kFullPan, left only, to kFullPan.
int SetSoundHandlePan(int pan, int handle);
int GetSoundHandlePan(int handle);

// In Hz; 0 or -1 is the sound's own rate.
int SetSoundHandleFrequency(int frequency, int handle);
int GetSoundHandleFrequency(int handle);

// Where a 3D sound stands. The listener is at the origin and looks along z, with x to the right.
struct SoundEmitter {
  VectorF position;
  float radius = 14.0f;  // It cannot be heard from further away.
};

// Values that the next play alone uses in place of the handle's own.
struct NextPlayValues {
  std::array<std::optional<int>, kVolumeChannels> levels;
  std::optional<int> pan;
  std::optional<int> frequency;
  std::optional<SoundEmitter> emitter;
};
int SetNextPlayValues(const NextPlayValues& values, int handle);

int SetSoundHandleCurrentPosition(std::int64_t bytes, int handle);
std::int64_t GetSoundHandleCurrentPosition(int handle);
int SetSoundHandlePlayPositionTime(std::int64_t milliseconds, int handle);
std::int64_t GetSoundHandlePlayTime(int handle);
std::int64_t GetSoundHandleTotalSamples(int handle);
std::int64_t GetSoundHandleTotalTime(int handle);

// Where a sound starts again, and where it turns back before its end. Both must lie inside it; kNoLoopMark clears them.
// Setting either stops a decoded sound and makes it a stream.
inline constexpr std::int64_t kNoLoopMark = -1;
int SetSoundHandleLoopPointSample(std::int64_t sample, int handle);
int SetSoundHandleLoopPointTime(std::int64_t milliseconds, int handle);
int SetSoundHandleLoopEndSample(std::int64_t sample, int handle);
int SetSoundHandleLoopEndTime(std::int64_t milliseconds, int handle);
int SetSoundHandleLoopAreaSamples(std::int64_t start, std::int64_t end, int handle);
int SetSoundHandleLoopAreaTime(std::int64_t start, std::int64_t end, int handle);

// Writes the sound's kind and format to the log.
int DumpSoundHandleInfo(int handle);

}  // namespace varur
