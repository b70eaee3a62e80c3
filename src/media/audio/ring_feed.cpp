#include "media/audio/ring_feed.h"

#include <algorithm>
#include <vector>

#include "media/audio/wave_data.h"
#include "media/base/tracked.h"

namespace varur {

std::optional<RingFeed> RingFeed::Create(SoundOutput& output, const WaveFormat& format, int frames) {
  auto wave = AllocateWave(format, frames);
  auto buffer = wave ? output.CreateSoundBuffer(MakeTrackedShared<Wave>(Here(), std::move(*wave))) : nullptr;
  return buffer ? std::optional(RingFeed(std::move(buffer))) : std::nullopt;
}

void RingFeed::Restart() {
  buffer_->Stop();
  buffer_->SetPosition(0);
  cursor_ = 0;
  written_ = played_ = 0;
}

// If the buffer has run past all that was written, writing goes on from where it is now, so no data is lost.
void RingFeed::Track() {
  const std::int64_t length = buffer_->Frames();
  const int position = buffer_->Position();
  played_ = std::min(played_ + (position - cursor_ + length) % length, written_);
  cursor_ = position;
}

bool RingFeed::Write(std::span<const std::byte> bytes) {
  if (bytes.empty()) return true;
  const bool written = buffer_->Write((cursor_ + Ahead()) % buffer_->Frames(), bytes);
  written_ += buffer_->Format().FramesIn(bytes.size());
  return written;
}

bool RingFeed::WriteSilence(int frames) {
  const WaveFormat& format = buffer_->Format();
  return Write(std::vector(format.BytesOf(frames), format.Silence()));
}

}  // namespace varur
