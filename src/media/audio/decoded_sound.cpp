/*
 * Plays one decoded wave through several buffers in rotation. Play() moves on to the next buffer,
 * and the position calls then refer to that one, while stopping and asking whether it plays
 * concern them all.
 */
#include "media/audio/decoded_sound.h"

#include <algorithm>

#include "media/base/log.h"

namespace varur {

std::unique_ptr<DecodedSound> DecodedSound::Create(SoundOutput& output, std::shared_ptr<Wave> wave, int bufferCount) {
  auto sound = std::unique_ptr<DecodedSound>(new DecodedSound());
  sound->wave_ = std::move(wave);
  while (auto buffer = output.CreateSoundBuffer(sound->wave_)) {
    sound->buffers_.push_back(std::move(buffer));
    // Checked after a buffer is added, so even a count of 0 gives one. Play() relies on there
    // being at least one.
    if (std::ssize(sound->buffers_) >= bufferCount) break;
  }
  if (!sound->buffers_.empty()) return sound;
  AddLogTextU16(u"DirectSoundBuffer の作成に失敗しました\n");
  return nullptr;
}

Playback::Outcome DecodedSound::Play(bool loop, bool fromTop, const SoundSettings& settings) {
  // Read before current_ moves on, since Position() asks the current buffer.
  const std::int64_t start = fromTop ? 0 : Position();
  current_ = (current_ + 1) % buffers_.size();
  SoundBuffer& buffer = CurrentBuffer();
  // From the top, a buffer that still sounds is cut off and used again; when resuming, it is left
  // to play.
  if (!fromTop && buffer.IsPlaying()) return Outcome::kStillPlaying;

  buffer.Stop();
  buffer.SetPosition(start);
  buffer.Apply(settings);
  return buffer.Play(loop) ? Outcome::kStarted : Outcome::kFailed;
}

void DecodedSound::Stop(StopMode mode) {
  ForEachBuffer(mode == StopMode::kNow ? &SoundBuffer::Stop : &SoundBuffer::StopAtEnd);
}

bool DecodedSound::IsPlaying() const { return std::ranges::any_of(buffers_, &SoundBuffer::IsPlaying); }

void DecodedSound::ForEachBuffer(const std::function<void(SoundBuffer&)>& visit) {
  for (const auto& buffer : buffers_) visit(*buffer);
}

}  // namespace varur
