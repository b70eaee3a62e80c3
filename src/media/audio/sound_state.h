// The sound system's private state, and the records behind its handles.
#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "media/audio/beep.h"
#include "media/audio/output.h"
#include "media/audio/playback.h"
#include "media/audio/soft_sound_player.h"
#include "media/base/handle_table.h"
#include "media/base/thread.h"
#include "media/base/tracked.h"

namespace varur {

struct SoundHandle : HandleObject {
  SoundHandle(bool is3D, bool keep) : keepOnDeleteAll(keep) {
    if (is3D) settings.emitter.emplace();
  }

  const bool keepOnDeleteAll;
  SoundSettings settings;
  NextPlayValues nextPlay;
  std::unique_ptr<Playback> playback;  // Null until it has loaded.
};

struct SoftSoundHandle : HandleObject {
  std::variant<std::monostate, Wave, SoftSoundPlayer> content;
};

// Each table's lock guards its records, and that of the sounds the BEEP tones too. No thread holds both, and the
// mixer's lock is taken last.
struct SoundSystemState : TrackedObject {
  std::unique_ptr<SoundOutput> output;
  HandleTable<SoundHandle> sounds{HandleType::kSound};
  HandleTable<SoftSoundHandle> softSounds{HandleType::kSoftSound};
  HandleTable<HandleObject> music{HandleType::kMusic};
  TrackedVector<Beep> beeps{TrackedAllocator<Beep>()};
  TrackedVector<int> toDeleteWhenFinished{TrackedAllocator<int>()};  // Main thread only.

  std::atomic<bool> ending = false;
  LibThread updateThread;
};

// Null while the system is not started.
SoundSystemState* SoundSystem();
// Null also while it has no device.
SoundSystemState* OpenSoundSystem();

// Waits for the handle's load, which cannot be done under the lock. False when that fails or this thread may not wait.
template <typename T>
bool CompleteLoad(const HandleTable<T>& table, int handle) {
  return table.IsLoading(handle) <= 0 || table.Get(handle);
}

// Calls `action` with the loaded sound, under the lock. -1 when there is none.
template <typename Action>
std::invoke_result_t<Action, SoundHandle&> WithSound(int handle, Action action) {
  SoundSystemState* const system = SoundSystem();
  if (!system || !CompleteLoad(system->sounds, handle)) return -1;
  const ScopedLock lock(system->sounds.Lock());
  SoundHandle* const sound = system->sounds.Peek(handle);
  return sound && sound->playback ? action(*sound) : -1;
}

}  // namespace varur
