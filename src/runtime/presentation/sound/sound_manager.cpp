/*
 * Routes sound requests to the music channel, the background channel or the effect queue, which
 * share one set of sound tables. A request by file name is written into a spare row and then
 * played like any other row, unless its channel already plays that file and only needs adjusting.
 * The channels mirror what they play in the screen state, from which ResumeSavedSounds starts it
 * again. Update drives the fades and delays, so they stand still without it.
 */
#include "runtime/presentation/sound/sound_manager.h"

#include <utility>

#include "runtime/data/database.h"
#include "runtime/presentation/screen/screen_state.h"
#include "runtime/presentation/sound/midi_player.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

constexpr int kStopRowAsStored = 0xFFFF;
constexpr int kResumeFadeFrames = 20;
constexpr int kNoRowYet = -100;  // Unlike any row that can be asked for, so the next request counts as a change.

// Moves the lines after the file's name into the other items. False when there is no usable name.
bool SplitLines(SoundRow& items) {
  std::erase(items.file, '\r');
  const std::string text = std::move(items.file);
  std::size_t end = text.find('\n');
  // Before a newline, a name needs at least two characters.
  if (text.empty() || end <= 1) return false;

  items.file = text.substr(0, end);
  // "a.ogg", "80" and "120" on three lines set volume and tempo and leave the loop point as passed
  // in. On the last line the search finds no newline, and substr cuts the huge count to the end of
  // the text.
  for (int* item : {&items.volume, &items.tempo, &items.loopPoint}) {
    if (end == text.npos) break;
    *item = TextToInt(std::string_view(text).substr(end + 1, text.find('\n', end + 1) - end - 1));
    end = text.find('\n', end + 1);
  }
  return true;
}

}  // namespace

// The channels and the queue refer to this object's own tables_, so a copied or moved manager
// would still use the old one's.
SoundManager::SoundManager(const SoundContext& context)
    : context_(context),
      tables_(context),
      music_(SoundKind::kMusic, context, tables_),
      background_(SoundKind::kBackground, context, tables_),
      effects_(context, tables_) {}

void SoundManager::PlayByIndex(SoundKind kind, int row, const SoundStart& start) {
  if (!IsSoundKindEnabled(kind)) {
    // Music or background sound that is switched off still has its row noted in the screen state,
    // though nothing is played.
    if (kind != SoundKind::kEffect && row >= kStopSoundRow) ChannelOf(kind).State().row = row;
    return;
  }
  // 0xFFFF is -1 in 16 unsigned bits.
  if (row == kStopRowAsStored) row = kStopSoundRow;
  tables_.InitMidiTable();

  if (kind == SoundKind::kEffect) {
    effects_.Play(row, start.frames, start.group);
  } else {
    ChannelOf(kind).Play(row, start.frames, start.positionMs);
  }
}

void SoundManager::PlayByFileName(SoundKind kind, SoundRow items, const SoundStart& start) {
  if (items.file == "INITIALIZE") {
    // The stops come first because they mark the screen state as stopped, which the channels' own
    // Reset does not do.
    PlayByIndex(SoundKind::kMusic, kStopSoundRow);
    PlayByIndex(SoundKind::kBackground, kStopSoundRow);
    return Reset();
  }
  // The spare row is made before the name is looked at, so an unusable name still makes it.
  const int row = tables_.NextSpareRow(kind);
  if (!SplitLines(items)) return PlayByIndex(kind, kStopSoundRow, start);

  if (start.positionMs != 0) tables_.Discard(items.file);
  SoundPtr sound = tables_.LoadByFileName(kind, row, items.file);
  // Checked after loading, because a channel knows a sampled sound by its shared instance and MIDI
  // music by its file name. Effects have no such check, so each request is queued.
  if (kind != SoundKind::kEffect && ChannelOf(kind).IsPlaying(sound, items.file))
    return ChannelOf(kind).Adjust(items.volume, items.tempo, start.frames, start.positionMs);

  // The row must be filled before it is played, since the players read volume, tempo and loop
  // point back from it.
  tables_.FillSpareRow(kind, row, items, std::move(sound));
  PlayByIndex(kind, row, start);
}

void SoundManager::PlayEffectIfNamed(int row) {
  // The test for a negative row also keeps -1 from acting as a stop request.
  if (row >= 0 && !context_.system.GetString(system_type::kSoundEffects, row, 0).empty())
    PlayByIndex(SoundKind::kEffect, row);
}

void SoundManager::ResumeSavedSounds() {
  const int music = RowOfSavedSound(SoundKind::kMusic);
  const int background = RowOfSavedSound(SoundKind::kBackground);
  PlayByIndex(SoundKind::kMusic, music, {.frames = kResumeFadeFrames});
  PlayByIndex(SoundKind::kBackground, background, {.frames = kResumeFadeFrames});
}

// A sound that was named by file goes into the first spare row.
int SoundManager::RowOfSavedSound(SoundKind kind) {
  SoundChannelState& saved = ChannelOf(kind).State();
  // A channel does not start a row its state already names, so the saved one is taken out: a saved
  // 5 would be passed over, but differs from -100.
  const int row = std::exchange(saved.row, kNoRowYet);
  const int firstSpare = tables_.OwnRowCount(kind);
  // With 10 rows of the game's own, 3 and the stop row -1 are returned as they are, while 12 is
  // looked up by its saved file name.
  if (row != SoundChannelState::kByFileName && row < firstSpare) return row;
  if (saved.fileName.empty()) return kStopSoundRow;

  // The saved position goes in as the loop point, which is what a channel stores there for a
  // sampled sound.
  tables_.FillSpareRow(kind, firstSpare, {saved.fileName, saved.volume, saved.tempo, saved.position},
                       tables_.LoadByFileName(kind, firstSpare, saved.fileName));
  return firstSpare;
}

void SoundManager::Update() {
  music_.Update();
  background_.Update();
  effects_.Update();
}

void SoundManager::ReleaseIdle() {
  for (const SoundKind kind : {SoundKind::kMusic, SoundKind::kBackground})
    tables_.ReleaseIdle(kind, [](const SoundPtr& sound) { return !sound->IsPlaying(); });
  // An effect still waiting for its delay is not playing yet, so the queue is asked as well.
  tables_.ReleaseIdle(SoundKind::kEffect,
                      [&](const SoundPtr& sound) { return !sound->IsPlaying() && !effects_.Holds(sound); });
}

void SoundManager::ReleaseAll() {
  // The channels' Reset drops their sounds without stopping MIDI, so that is done here. It also
  // leaves the screen state alone, which still names what was playing.
  context_.midi.Stop();
  effects_.Stop(EffectGroup::kAny);
  music_.Reset();
  background_.Reset();
  // Last, after the queue and the channels have let go of the sounds they share with the tables.
  tables_.ReleaseAll();
}

void SoundManager::Reset() {
  ReleaseAll();
  tables_.Reset();
}

}  // namespace kest
