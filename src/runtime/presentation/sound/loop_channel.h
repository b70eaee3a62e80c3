// The channel of the music or of the background sound: one looping sound, and the one that it fades in over.
#pragma once

#include "runtime/presentation/sound/sound_tables.h"

namespace kest {

struct SoundChannelState;

// What it plays is mirrored in the screen state, which saves hold. Only the music channel plays MIDI.
class LoopChannel {
 public:
  LoopChannel(SoundKind kind, const SoundContext& context, SoundTables& tables)
      : kind_(kind), context_(context), tables_(tables) {}

  void Play(int row, int fadeFrames, int positionMs);

  // Whether a request for this file asks for what is already playing; it is then only adjusted.
  bool IsPlaying(const SoundPtr& sound, std::string_view fileName) const;
  void Adjust(int volume, int tempo, int fadeFrames, int positionMs);

  void SetMasterVolume(int percent);
  void SetTempo(int percent);
  int Tempo() const { return tempo_; }
  int PositionMs() const;
  int LengthMs() const;

  void Update();
  // Lets go of both sounds at once.
  void Reset();

  SoundChannelState& State() const;

 private:
  struct Voice {
    SoundPtr sound;
    bool isMidi = false;
    int volume = 100;  // In percent, after the master volume.
  };

  struct Fade {
    int left;
    int total;
    int startVolume;  // Of the playing voice.
  };

  bool IsMusic() const { return kind_ == SoundKind::kMusic; }

  void BeginChange(int row);
  void StopWithFade(int fadeFrames);
  void PlayNothing(int fadeFrames);
  void NoteFailedLoad(int row, int fadeFrames);
  void StartMidi(int row, int fadeFrames, int positionMs);
  void StartSound(int row, const SoundPtr& sound, int fadeFrames, int positionMs);
  void SetLoop(int loopPointMs);
  void RestartAt(int positionMs);
  void FadeTo(int volume, int fadeFrames, int startVolume = 0);
  void ReleaseOld();

  void FadeOldOut(const Fade& fade);
  void FadePlayingIn(const Fade& fade);

  SoundKind kind_;
  SoundContext context_;
  SoundTables& tables_;

  Voice playing_;
  Voice old_;
  std::optional<Fade> fade_;
  int rowVolume_ = 100;  // Before the master volume.
  int tempo_ = 100;
  int midiListId_ = 0;
  bool midiPaused_ = false;
};

}  // namespace kest
