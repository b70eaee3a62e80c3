/*
 * Keeps the loop and suspend state of a buffer and leaves the playing itself to the private
 * virtual functions.
 */
#include "media/audio/sound_buffer.h"

#include <algorithm>

namespace varur {

bool SoundBuffer::Play(bool loop) {
  loop_ = loop;
  suspended_ = false;
  return Run(loop);
}

void SoundBuffer::Stop() {
  suspended_ = false;
  Halt();
}

void SoundBuffer::StopAtEnd() {
  // Running again without the loop lets the wave sound to its end; a suspended buffer is not
  // running, so it only resumes unlooped.
  if (loop_ && IsRunning()) Run(false);
  loop_ = false;
}

void SoundBuffer::SuspendOrResume(bool suspend) {
  if (suspend && IsRunning()) {
    Halt();
    suspended_ = true;
  } else if (!suspend && suspended_) {
    Play(loop_);
  }
}

bool SoundBuffer::SetPosition(std::int64_t frame) {
  return frame >= 0 && frame < frames_ && MoveTo(static_cast<int>(frame));
}

void SoundBuffer::Apply(const SoundSettings& settings) {
  settings_ = settings;
  // SetPan also updates the gains, so the levels just copied take effect too.
  SetPan(settings.pan);
  UpdateFrequency();
}

void SoundBuffer::SetLevel(int level) {
  settings_.levels.fill(level);
  UpdateGains();
}

void SoundBuffer::SetPan(int pan) {
  settings_.pan = std::clamp(pan, -kFullPan, kFullPan);
  UpdateGains();
}

void SoundBuffer::SetFrequency(int frequency) {
  settings_.frequency = frequency;
  UpdateFrequency();
}

}  // namespace varur
