/*
 * Samples wait in a queue until TopUp moves them into a looping buffer, a little ahead of where it
 * plays. Start tops up before it plays, and Feed must track the position first, as the lead is
 * counted from it. When the queue runs dry, silence follows and the end of the data is marked.
 */
#include "media/audio/soft_sound_player.h"

#include <algorithm>
#include <vector>

#include "media/base/log.h"

namespace varur {

std::optional<SoftSoundPlayer> SoftSoundPlayer::Create(SoundOutput& output, const WaveFormat& format) {
  constexpr int kShortestRing = 32;
  // One second long, well above the lead of about a sixteenth that TopUp builds.
  auto feed =
      format.IsPlayable() ? RingFeed::Create(output, format, std::max(format.rate, kShortestRing)) : std::nullopt;
  if (feed) return SoftSoundPlayer(std::move(*feed));
  AddLogTextU16(u"ソフトサウンドプレイヤー用サウンドバッファの作成に失敗しました");
  return std::nullopt;
}

bool SoftSoundPlayer::Start() {
  TopUp();
  return Target().Play(true);
}

void SoftSoundPlayer::Feed() {
  if (!Target().IsPlaying()) return;
  feed_.Track();
  TopUp();
}

// Keeps between one and two 32nds of a second ahead.
void SoftSoundPlayer::TopUp() {
  const WaveFormat& format = Target().Format();
  // Rounded up, so it is never 0: 44100 Hz gives 1379 frames, and an empty feed asks for 2758.
  const int leastAhead = (format.rate + 31) / 32;
  if (feed_.Ahead() > leastAhead) return;

  const int wanted = 2 * leastAhead - feed_.Ahead();
  std::vector<std::byte> samples(format.BytesOf(std::min<std::int64_t>(wanted, format.FramesIn(waiting_.Size()))));
  if (samples.empty()) {
    // Only the first silence sets the mark; later ones must not push the end back. New samples
    // clear it.
    if (!dataEnd_) dataEnd_ = feed_.Written();
    feed_.WriteSilence(wanted);
  } else {
    dataEnd_.reset();
    waiting_.Read(samples);
    feed_.Write(samples);
  }
}

}  // namespace varur
