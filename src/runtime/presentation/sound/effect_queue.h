// The sound effects that wait for their delay or still sound.
#pragma once

#include <vector>

#include "runtime/presentation/sound/sound_tables.h"

namespace kest {

// Effects are stopped by group. Those outside the shared group play on an instance of their own.
enum class EffectGroup {
  kAny = -1,  // Stopping it stops every group; its own effects stop only then.
  kShared = 0,
  kSeparate = 1,
};

class EffectQueue {
 public:
  EffectQueue(const SoundContext& context, SoundTables& tables) : context_(context), tables_(tables) {}

  // kStopSoundRow stops the group when the delay has run out.
  void Play(int row, int delayFrames, EffectGroup group);
  void Stop(EffectGroup group);
  void Update();
  bool Holds(const SoundPtr& sound) const;

 private:
  struct Entry {
    SoundPtr sound;  // Null for a stop.
    int delay;       // Negative once started.
    EffectGroup group;
  };

  void StartDue();
  void RemoveFinished();

  SoundContext context_;
  SoundTables& tables_;
  std::vector<Entry> entries_;
};

}  // namespace kest
