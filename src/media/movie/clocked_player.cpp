/*
 * Turns the time that passes into the frame a decoder should stand on, and touches the soundtrack
 * where playing starts, stops, jumps or wraps. Advance asks the clock for the due frame, and
 * PlayOnTo moves the decoder there and stores its answer in frame_, which TimeMs, Run and
 * TakeFrame work from. Run must come before Advance, because it gives the clock its starting time.
 */
#include "media/movie/clocked_player.h"

#include <algorithm>
#include <limits>

#include "media/base/log.h"

namespace varur {

// The initializers read members set before them (info_ from decoder_, soundLoopsByItself_ from
// sound_ and info_), so the order of declaration matters.
ClockedPlayer::ClockedPlayer(std::unique_ptr<FrameDecoder> decoder, Soundtrack sound, LongerSound longerSound,
                             TrackedFunction<std::uint64_t()> nowUs)
    : decoder_(std::move(decoder)),
      info_(decoder_->Info()),
      sound_(std::move(sound)),
      soundLoopsByItself_(longerSound == LongerSound::kLoopsByItself && sound_.LengthMs() > LengthMs(info_)),
      nowUs_(std::move(nowUs)),
      clock_(info_.rate) {}

int ClockedPlayer::TimeMs() const {
  constexpr std::int64_t kLongest = std::numeric_limits<int>::max();
  return static_cast<int>(std::min(FrameStartMs(info_, frame_), kLongest));
}

void ClockedPlayer::Run(bool loop) {
  running_ = true;
  loop_ = loop;
  PlaySoundOn();
  // Counting starts from now, so the time spent halted is not made up for.
  clock_.Set(frame_, nowUs_());
}

bool ClockedPlayer::Halt() {
  running_ = false;
  sound_.Stop();
  return true;
}

bool ClockedPlayer::Advance() {
  const std::uint64_t now = nowUs_();
  // Without looping, a movie on its last frame still counts as running until its sound has ended
  // too.
  if (const int due = DueFrame(now); due != frame_) {
    PlayOnTo(due, now);
  } else if (!loop_ && frame_ == info_.totalFrames - 1 && !sound_.IsPlaying()) {
    Halt();
  }
  return running_;
}

int ClockedPlayer::DueFrame(std::uint64_t now) {
  const std::uint64_t frame = clock_.Tick(now);
  const auto count = static_cast<std::uint64_t>(info_.totalFrames);
  // With 100 frames, a clock at 250 gives frame 50 when looping and frame 99 when not.
  return static_cast<int>(loop_ ? frame % count : std::min(frame, count - 1));
}

void ClockedPlayer::PlayOnTo(int due, std::uint64_t now) {
  // A due frame below the current one means that the movie has wrapped around.
  if (due < frame_ && decoder_->WrapsBySeeking()) {
    clock_.Set(due, now);
    sound_.MoveTo(FrameStartMs(info_, due));
    PlaySoundOn();
  } else if (due < frame_ && !soundLoopsByItself_) {
    sound_.MoveTo(0);
    PlaySoundOn();
  }
  frame_ = decoder_->PlayOnTo(due);
}

bool ClockedPlayer::Seek(int milliseconds) {
  const std::optional<SeekPoint> point = decoder_->SeekPointAt(std::max(milliseconds, 0));
  if (!point) return false;
  frame_ = decoder_->Seek(point->frame);
  sound_.MoveTo(point->soundMs);
  // The time since the last update still counts.
  clock_.Put(frame_);
  // MoveTo has stopped the sound, so a running movie must start it again.
  if (running_) PlaySoundOn();
  return true;
}

bool ClockedPlayer::SetVolume(int volume) {
  sound_.SetVolume(volume);
  return true;
}

bool ClockedPlayer::SetPlayRate(double rate) {
  clock_.SetPlayRate(rate);
  sound_.SetPlayRate(rate);
  return true;
}

std::optional<MovieFrame> ClockedPlayer::TakeFrame(FrameForm form, bool again) {
  if (takenFrame_ == frame_ && !again) return std::nullopt;
  // Marked before decoding, so a frame that fails is not tried again unless `again` asks for it.
  takenFrame_ = frame_;
  const YuvPlanes* const planes = decoder_->Planes();
  if (!planes) return std::nullopt;
  if (form == FrameForm::kPlanes) return MovieFrame{.planes = planes, .limitedRange = true, .visible = info_.picture};

  if (!image_) image_ = AllocBaseImage(planes->luma.Extent(), kFormatXRGB32);
  if (!image_) {
    AddLogTextU16(u"Theora ムービーデコードフレームストック用画像バッファの確保に失敗しました\n");
    return std::nullopt;
  }
  ConvertToXrgb(*planes, *image_);
  return MovieFrame{.image = &*image_, .visible = info_.picture};
}

}  // namespace varur
