// The game's music, background sound and sound effects. Main thread only; it must end before the library does.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/presentation/sound/effect_queue.h"
#include "runtime/presentation/sound/loop_channel.h"
#include "runtime/presentation/sound/sound_tables.h"

namespace kest {

struct SoundStart {
  int frames = 0;      // The cross-fade of music and background sound; the delay of an effect.
  int positionMs = 0;  // Not for effects.
  EffectGroup group = EffectGroup::kAny;
};

class SoundManager {
 public:
  // The databases are loaded by now.
  explicit SoundManager(const SoundContext& context);
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Plays a row of the system database; kStopSoundRow stops.
  void PlayByIndex(SoundKind kind, int row, const SoundStart& start = {});
  // Plays a file through a spare row. Further lines of `items.file` replace the volume, the tempo and the loop point,
  // and the name "INITIALIZE" stops and unloads everything.
  void PlayByFileName(SoundKind kind, SoundRow items, const SoundStart& start = {});
  // For the windows' sounds, which a game may leave blank.
  void PlayEffectIfNamed(int row);

  // After a save has replaced the screen state: fades over to the music and background sound that it names.
  void ResumeSavedSounds();

  // Once per frame.
  void Update();

  // On a change of map: unloads what is neither sounding nor about to.
  void ReleaseIdle();
  // When the scene ends: silences and unloads everything, MIDI too.
  void ReleaseAll();
  // The same, and starts over from the database's present rows.
  void Reset();

  // For the system variables: master volume, tempo, position and length.
  LoopChannel& Music() { return music_; }
  LoopChannel& Background() { return background_; }
  // For the debug display.
  const SoundTables& Tables() const { return tables_; }

 private:
  LoopChannel& ChannelOf(SoundKind kind) { return kind == SoundKind::kMusic ? music_ : background_; }
  int RowOfSavedSound(SoundKind kind);

  SoundContext context_;
  SoundTables tables_;
  LoopChannel music_;
  LoopChannel background_;
  EffectQueue effects_;
};

}  // namespace kest
