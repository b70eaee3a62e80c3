/*
 * Keeps a looping ring buffer filled from a short table of samples. Start() loads the table and
 * writes the first block; Watch() must then be called often enough to add more before that runs
 * out. Requests are only noted when made, and Watch() carries them out.
 */
#include "media/audio/beep.h"

#include <array>

#include "media/base/log.h"

namespace varur {
namespace {

constexpr WaveFormat kBeepFormat = {1, 44100, 16};
constexpr int kRingFrames = 22050;
// 5512 frames, about 125 ms.
constexpr int kStepFrames = kRingFrames / 4;
constexpr int kRequestDelayMilliseconds = 15;

// A clock that has wrapped makes a request due at once.
bool TakeIfDue(std::optional<int>& request, int now) {
  // A request made at 1000 still waits at 1015 and is due at 1016.
  if (!request || (now >= *request && now - *request <= kRequestDelayMilliseconds)) return false;
  request.reset();
  return true;
}

}  // namespace

std::optional<Beep> Beep::Create(SoundOutput& output) {
  if (auto feed = RingFeed::Create(output, kBeepFormat, kRingFrames)) return Beep(std::move(*feed));
  AddLogTextU16(u"BEEP音用のサウンドバッファの作成に失敗しました\n");
  return std::nullopt;
}

void Beep::Start(std::vector<std::int16_t> table) {
  feed_.Restart();
  table_.assign(table.begin(), table.end());
  tablePosition_ = 0;
  // Fill() takes a remainder by the table's size, which must not be zero.
  if (table_.empty()) return;
  Fill();
  Target().Play(true);
}

void Beep::Watch(int nowMilliseconds) {
  if (!Target().IsPlaying()) return;
  feed_.Track();
  // Tops up by one block when no more than one is left, so at most two of the ring's four are
  // waiting.
  if (feed_.Ahead() <= kStepFrames) Fill();
  if (TakeIfDue(fullVolumeRequest_, nowMilliseconds)) Target().SetLevel(0);
  if (TakeIfDue(stopRequest_, nowMilliseconds)) Target().Stop();
}

void Beep::Fill() {
  std::array<std::int16_t, kStepFrames> samples;
  for (std::int16_t& sample : samples) {
    sample = table_[tablePosition_];
    // The position carries over between blocks, so the tone runs on unbroken: with 100 samples,
    // the second block starts at 5512 % 100 = 12.
    tablePosition_ = (tablePosition_ + 1) % table_.size();
  }
  if (!feed_.Write(std::as_bytes(std::span(samples))))
    AddLogTextU16(u"BEEP音用のサウンドバッファのロックに失敗しました\n");
}

}  // namespace varur
