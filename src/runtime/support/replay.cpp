/*
 * Packs one button mask per frame into runs, notes the generator's state between them, and hands
 * the masks back one frame at a time. Recording gathers equal frames in an open run and moves it
 * to the entry list when the mask changes, the run is full or a seed check is noted. Playback uses
 * up that same list in place. `StartPlayback` loads the log but leaves the generator alone: the
 * seed goes back in at the `Restart` that belongs to the caller's reset.
 */
#include "runtime/support/replay.h"

#include <utility>

#include "runtime/catalogue/messages.h"
#include "runtime/support/errors.h"
#include "runtime/support/random.h"

namespace kest {
namespace {

constexpr std::uint8_t kLogFollows = 1;
// Must stay below `kSeed`, or a run's frame count would read as another kind of entry.
constexpr std::uint8_t kLongestRecordedRun = 240;
// Seed checks among the first entries are passed over.
constexpr std::size_t kFirstCheckedPosition = 10;

bool IsRun(std::uint8_t kind) { return kind < InputReplayLog::kSeed; }

// A run takes two bytes, a seed or seed check five, so `ReadEntry` needs the kind before it can
// choose the width.
void WriteEntry(varur::ByteWriter& writer, const InputReplayLog::Entry& entry) {
  writer.Write<std::uint8_t>(entry.kind);
  if (IsRun(entry.kind)) {
    writer.Write<ButtonMask>(entry.value);
  } else {
    writer.Write<std::uint32_t>(entry.value);
  }
}

InputReplayLog::Entry ReadEntry(varur::ByteReader& reader) {
  const auto kind = reader.Read<std::uint8_t>();
  return {kind, IsRun(kind) ? reader.Read<ButtonMask>() : reader.Read<std::uint32_t>()};
}

}  // namespace

InputReplayLog::InputReplayLog() : entries_{{kSeed, EngineRandomState()}} {}

void InputReplayLog::RecordFrame(ButtonMask mask) {
  if (mask != run_.value) FlushRun();
  run_.value = mask;
  // One mask held for 500 frames gives entries of 240 and 240 and an open run of 20.
  if (++run_.kind == kLongestRecordedRun) FlushRun();
}

void InputReplayLog::RecordSeedCheck() {
  // The check has to stand behind the frames that led to it.
  FlushRun();
  entries_.push_back({kSeedCheck, EngineRandomState()});
}

void InputReplayLog::FlushRun() {
  if (run_.kind != 0) entries_.push_back(run_);
  run_ = {};
}

void InputReplayLog::WriteSave(varur::ByteWriter& writer) const {
  const bool runIsOpen = run_.kind != 0;
  writer.Write<std::uint8_t>(kLogFollows);
  writer.Write<std::uint32_t>(entries_.size() + runIsOpen);
  for (const Entry& entry : entries_) WriteEntry(writer, entry);
  if (runIsOpen) WriteEntry(writer, run_);
}

bool InputReplayLog::ReadSave(varur::ByteReader& reader) {
  if (reader.Read<std::uint8_t>() != kLogFollows) return !reader.Failed();
  // The count is not trusted with an allocation: the list grows only as far as the data reaches.
  const auto count = reader.Read<std::uint32_t>();
  std::vector<Entry> entries;
  while (entries.size() < count && !reader.Failed()) entries.push_back(ReadEntry(reader));
  if (reader.Failed()) return false;
  entries_ = std::move(entries);
  run_ = {};
  return true;
}

void InputReplay::StartPlayback(InputReplayLog log) {
  *this = {};
  log_ = std::move(log);
  // Playback walks the entry list alone, so frames in a run still open would be lost.
  log_.FlushRun();
  playing_ = true;
}

void InputReplay::StopPlayback() { playing_ = resetRequested_ = false; }

void InputReplay::Restart() {
  resetRequested_ = false;
  if (!playing_) {
    *this = {};
  } else if (!log_.Entries().empty()) {
    SetEngineRandomState(log_.Entries().front().value);
  }
}

void InputReplay::RecordFrame(ButtonMask mask) {
  if (!playing_) log_.RecordFrame(mask);
}

ButtonMask InputReplay::PlayReplayFrame() {
  ++playedFrames_;
  for (std::vector<InputReplayLog::Entry>& entries = log_.Entries(); position_ < entries.size(); ++position_) {
    auto& [kind, value] = entries[position_];
    if (IsRun(kind) && kind > 0) {
      // A run of 3 gives its mask on three polls and stays at this position as 0 frames; the
      // fourth poll steps over it.
      --kind;
      return static_cast<ButtonMask>(value);
    }
    if (kind == InputReplayLog::kSeedCheck && position_ >= kFirstCheckedPosition) CheckSeed(value);
  }
  ShowMessage(GetMessageText("リプレイデータが終了しました"));
  resetRequested_ = true;
  return 0;
}

void InputReplay::CheckSeed(std::uint32_t saved) {
  if (saved == EngineRandomState()) return;
  ShowMessage(FormatMessageText("乱数シードが違います 保存=%d 現在=%d", static_cast<std::int32_t>(saved),
                                static_cast<std::int32_t>(EngineRandomState())));
}

// The window polls input while it waits. Those polls must not come back here.
void InputReplay::ShowMessage(std::string_view message) {
  showingMessage_ = true;
  ShowErrorWindow(message);
  showingMessage_ = false;
}

}  // namespace kest
