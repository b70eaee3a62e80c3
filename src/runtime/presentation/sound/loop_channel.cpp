#include "runtime/presentation/sound/loop_channel.h"

#include "media/audio/sound.h"
#include "media/base/clock.h"
#include "runtime/data/basic_data.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/sound/midi_player.h"
#include "runtime/support/game_profile.h"

namespace kest {
namespace {

constexpr int kMaxKeyShift = 24;

int OrHundred(int percent) { return percent != 0 ? percent : 100; }

// Volumes come from game data and can be anything.
int Truncated(double value) { return static_cast<int>(std::clamp(value, -1e9, 1e9)); }

double MidiLevelOf(double percent) { return (percent - 110) * 1.27; }

// Lifts the quiet end of the MIDI library's scale.
int MidiVolume(double level, const BasicData& basic) {
  const int volume = Truncated(level);
  if (basic.dataVersion < kFirstDataVersionWithFullVolume) return volume < 1 ? volume / 2 : volume;
  return volume < -110 ? volume - (volume + 110) / 2 : volume;
}

}  // namespace

SoundChannelState& LoopChannel::State() const { return IsMusic() ? context_.screen.bgm : context_.screen.bgs; }

void LoopChannel::Play(int row, int fadeFrames, int positionMs) {
  if (row == State().row) {
    if (!IsMusic() || row < 0) return;
    if (positionMs != 0) RestartAt(positionMs);
    if (row < tables_.OwnRowCount(kind_)) rowVolume_ = OrHundred(tables_.ReadRow(kind_, row).volume);
    return;
  }

  BeginChange(row);
  if (row == kStopSoundRow) return StopWithFade(fadeFrames);
  if (IsMusic()) {
    State().row = row;
    const auto midi = tables_.MidiOf(row);
    const bool playsMidi = midi == SoundTables::Midi::kFound && context_.midi.Available();
    if (playsMidi) StartMidi(row, fadeFrames, positionMs);
    // A tune that was found but cannot be played without the library goes on as a row that failed to load.
    if (row < 0 || playsMidi || midi == SoundTables::Midi::kMissing) return;
    playing_.isMidi = false;
    if (old_.sound) tables_.ForgetName(kind_, old_.sound);
  }

  if (!tables_.LoadFromSystemDb(kind_, row)) return NoteFailedLoad(row, fadeFrames);
  if (SoundPtr sound = tables_.Find(kind_, row)) return StartSound(row, sound, fadeFrames, positionMs);
  rowVolume_ = IsMusic() ? 0 : State().volume;
  PlayNothing(fadeFrames);
}

// Only one sound fades out at a time, so one that still does is cut off.
void LoopChannel::BeginChange(int row) {
  if (old_.sound && old_.sound != tables_.Find(kind_, row)) {
    old_.sound->SetVolume(0, context_.basic);
    ReleaseOld();
  }
  if (old_.isMidi && !playing_.isMidi) {
    context_.midi.Stop();
    varur::WaitMilliseconds(1);
  }
  old_.sound = playing_.sound;
  old_.isMidi = playing_.isMidi;
}

void LoopChannel::StopWithFade(int fadeFrames) {
  const int row = State().row;
  PlayNothing(fadeFrames);
  if (fadeFrames != 0) return;
  tables_.Unload(kind_, row);
  if (row < tables_.OwnRowCount(kind_)) ReleaseOld();
}

void LoopChannel::PlayNothing(int fadeFrames) {
  playing_.sound = nullptr;
  playing_.isMidi = false;
  FadeTo(0, fadeFrames);
  State().row = kStopSoundRow;
  State().fileName.clear();
}

// What was playing goes on, at the volume of the row that failed.
void LoopChannel::NoteFailedLoad(int row, int fadeFrames) {
  const SoundRow items = tables_.ReadRow(kind_, row);
  FadeTo(items.volume, fadeFrames);
  State().volume = items.volume;
  State().tempo = tempo_;
  State().position = items.loopPoint;
}

void LoopChannel::StartMidi(int row, int fadeFrames, int positionMs) {
  const SoundRow items = tables_.ReadRow(kind_, row);
  MidiPlayer& midi = context_.midi;
  playing_.sound = nullptr;
  playing_.isMidi = true;
  rowVolume_ = OrHundred(items.volume);
  FadeTo(PercentOf(rowVolume_, State().masterVolumePercent), fadeFrames);

  midi.SetVolume(MidiPlayer::kSilence);
  SetTempo(OrHundred(items.tempo));
  midiListId_ = SoundTables::MidiListId(row);
  midi.Play(midiListId_, positionMs, std::clamp(items.loopPoint, -kMaxKeyShift, kMaxKeyShift));
  midiPaused_ = playing_.volume == 0;
  if (midiPaused_) midi.Pause();

  State().fileName = items.file;
  State().volume = rowVolume_;
  State().position = 0;
}

void LoopChannel::StartSound(int row, const SoundPtr& sound, int fadeFrames, int positionMs) {
  const SoundRow items = tables_.ReadRow(kind_, row);
  playing_.sound = sound;
  rowVolume_ = OrHundred(items.volume);
  const int volume = PercentOf(rowVolume_, State().masterVolumePercent);
  FadeTo(IsMusic() ? volume : std::max(volume, 1), fadeFrames);
  SetLoop(items.loopPoint);

  const bool ownRate = IsMusic() ? items.tempo < 1 : items.tempo == 0;
  tempo_ = ownRate ? 100 : items.tempo;
  sound->SetTempo(ownRate ? std::nullopt : std::optional(tempo_));

  // Music that is already sounding under another row goes on without a break.
  const bool goesOn = IsMusic() && sound == old_.sound;
  if (!goesOn) sound->SetVolume(0, context_.basic);
  if (positionMs >= 1) {
    sound->PlayLooping(positionMs);
  } else if (!goesOn) {
    sound->PlayLooping(std::nullopt);
  }

  State() = {
      row, State().masterVolumePercent, items.file, IsMusic() ? rowVolume_ : items.volume, tempo_, items.loopPoint};
}

// The row's loop point, or else the file's.
void LoopChannel::SetLoop(int loopPointMs) {
  const int handle = playing_.sound->Handle();
  const LoopTags tags = loopPointMs == 0 ? playing_.sound->loopTags : LoopTags{};
  if (tags.start != 0) {
    varur::SetSoundHandleLoopPointSample(tags.start, handle);
  } else {
    varur::SetSoundHandleLoopPointTime(loopPointMs, handle);
  }
  if (IsMusic() && tags.end != 0) varur::SetSoundHandleLoopEndSample(tags.end, handle);
}

void LoopChannel::RestartAt(int positionMs) {
  if (playing_.isMidi) {
    context_.midi.Stop();
    context_.midi.Play(midiListId_, positionMs, 0);
  } else if (playing_.sound) {
    playing_.sound->Stop();
    playing_.sound->PlayLooping(positionMs);
  }
}

void LoopChannel::FadeTo(int volume, int fadeFrames, int startVolume) {
  old_.volume = std::exchange(playing_.volume, volume);
  const int frames = std::clamp(fadeFrames, 0, std::numeric_limits<int>::max() - 1) + 1;
  fade_ = Fade{frames, frames, startVolume};
}

bool LoopChannel::IsPlaying(const SoundPtr& sound, std::string_view fileName) const {
  if (playing_.isMidi) return State().fileName == fileName;
  return sound == playing_.sound && (sound || !IsMusic());
}

// The screen state keeps the volume after the master volume. A tempo of 0 is kept as it is; it plays the file at its
// own speed, which for MIDI music is a tempo of 100.
void LoopChannel::Adjust(int volume, int tempo, int fadeFrames, int positionMs) {
  rowVolume_ = volume;
  FadeTo(PercentOf(volume, State().masterVolumePercent), fadeFrames, playing_.volume);
  State().volume = playing_.volume;
  tempo_ = State().tempo = tempo;
  if (playing_.isMidi) context_.midi.SetTempo(OrHundred(tempo));
  if (IsMusic() && positionMs != 0) RestartAt(positionMs);
  if (playing_.sound) playing_.sound->SetTempo(tempo);
}

void LoopChannel::SetMasterVolume(int percent) {
  State().masterVolumePercent = percent;
  if (State().row < 0) return;
  playing_.volume = PercentOf(rowVolume_, percent);
  if (!fade_) fade_ = Fade{0, 1, 0};  // Its last step, so the next update sets the volume.
}

void LoopChannel::SetTempo(int percent) {
  tempo_ = State().tempo = percent;
  if (playing_.isMidi) context_.midi.SetTempo(percent);
  if (playing_.sound) playing_.sound->SetTempo(percent);
}

int LoopChannel::PositionMs() const {
  if (playing_.isMidi) return context_.midi.PositionMs();
  return playing_.sound ? playing_.sound->PositionMs() : 0;
}

int LoopChannel::LengthMs() const {
  if (playing_.isMidi) return context_.midi.LengthMs(midiListId_);
  return playing_.sound ? playing_.sound->LengthMs() : 0;
}

void LoopChannel::Update() {
  if (!fade_) return;
  if (old_.sound == playing_.sound) old_.sound = nullptr;
  FadeOldOut(*fade_);
  if (State().row != kStopSoundRow) FadePlayingIn(*fade_);

  if (fade_->left == 0) {
    ReleaseOld();
    fade_.reset();
  } else {
    fade_->left = std::max(fade_->left - FrameDivisor(), 0);
  }
}

void LoopChannel::FadeOldOut(const Fade& fade) {
  if (old_.sound) old_.sound->SetVolume(Truncated(double(fade.left) / fade.total * old_.volume), context_.basic);

  // There is one MIDI player, so new MIDI music has already replaced the old.
  if (!old_.isMidi || playing_.isMidi) return;
  const double drop = (fade.total - fade.left) * 127.0 / fade.total;
  context_.midi.SetVolume(MidiVolume(MidiLevelOf(old_.volume) - drop, context_.basic));
  if (fade.left == 0) context_.midi.Stop();
}

void LoopChannel::FadePlayingIn(const Fade& fade) {
  const double rising = double(fade.total - fade.left) / fade.total * playing_.volume;
  // The start volume scaled by what is left of the fade, rounded toward zero.
  const std::int64_t remainingSteps = std::int64_t{fade.startVolume} * fade.left / fade.total;
  const auto remaining = static_cast<double>(remainingSteps);
  if (playing_.sound) playing_.sound->SetVolume(Truncated(Truncated(rising) + remaining), context_.basic);
  if (!playing_.isMidi) return;

  // The MIDI library's lowest volume can still be heard.
  MidiPlayer& midi = context_.midi;
  if (fade.left == 0 && (playing_.volume == 0 || State().masterVolumePercent == 0)) {
    if (!std::exchange(midiPaused_, true)) midi.Pause();
    return;
  }
  if (playing_.volume != 0 && std::exchange(midiPaused_, false)) midi.Restart();
  midi.SetVolume(MidiVolume(MidiLevelOf(rising + remaining), context_.basic));
}

void LoopChannel::ReleaseOld() {
  const SoundPtr sound = std::exchange(old_.sound, nullptr);
  if (sound && sound != playing_.sound) tables_.Release(kind_, sound);
}

void LoopChannel::Reset() {
  playing_ = old_ = {};
  fade_.reset();
  tempo_ = 100;
  midiPaused_ = false;
}

}  // namespace kest
