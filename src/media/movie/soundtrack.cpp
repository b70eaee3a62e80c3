/*
 * Plays a movie's sound through an ordinary sound handle, and remembers in ranOut_ whether it has
 * come to its end. Stop and MoveTo set that flag and Play obeys it, so a sound that ended stays
 * silent until MoveTo finds it a valid position.
 */
#include "media/movie/soundtrack.h"

#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/base/numeric.h"

namespace varur {
namespace {

SoundLoadSettings TrackSettings(SoundDataMode mode, SoundReaderKind reader) {
  SoundLoadSettings settings = InitSoundLoadSettings();
  settings.keepOnDeleteAll = true;
  settings.dataMode = mode;
  settings.skippedReaders = OnlySoundReader(reader);
  return settings;
}

}  // namespace

Soundtrack Soundtrack::FromFile(std::u16string_view path, SoundReaderKind reader) {
  return Soundtrack(LoadSoundFile(TrackSettings(SoundDataMode::kFileStream, reader), path));
}

Soundtrack Soundtrack::FromImage(std::span<const std::byte> image, SoundReaderKind reader) {
  return Soundtrack(LoadSoundMemImage(TrackSettings(SoundDataMode::kImageStream, reader), image));
}

Soundtrack::Soundtrack(int handle)
    : sound_(handle), frequency_(GetSoundHandleFrequency(handle)), lengthMs_(GetSoundHandleTotalTime(handle)) {}

bool Soundtrack::IsPlaying() const { return IsSoundHandlePlaying(sound_.Get()) == 1; }

void Soundtrack::Play(bool loop) {
  if (sound_ && !ranOut_) PlaySoundHandle(sound_.Get(), loop ? PlayType::kLoop : PlayType::kOnce, false);
}

void Soundtrack::Stop() {
  // Has to be asked before the handle is stopped, or every sound would seem to have run out.
  // Stopping one that is not playing marks it too.
  ranOut_ = !IsPlaying();
  StopSoundHandle(sound_.Get());
}

void Soundtrack::MoveTo(std::int64_t milliseconds) {
  StopSoundHandle(sound_.Get());
  // A position that the handle refuses counts as past the end.
  ranOut_ = SetSoundHandlePlayPositionTime(milliseconds, sound_.Get()) < 0;
}

void Soundtrack::SetVolume(int volume) { SetSoundHandleVolumeDb(volume, sound_.Get()); }

// Worked out from the frequency at loading, so rates do not build up: 44100 at 0.5 gives 22050,
// and 1.0 then gives 44100 again.
void Soundtrack::SetPlayRate(double rate) { SetSoundHandleFrequency(TruncateToInt(frequency_ * rate), sound_.Get()); }

}  // namespace varur
