/*
 * Holds requested effects in one list, where each entry counts its delay down to 0, is started,
 * and leaves once it no longer plays. An entry without a sound is a stop that waits for its delay.
 * Play only queues, so nothing sounds before the next Update, which starts, then removes, then
 * counts down.
 */
#include "runtime/presentation/sound/effect_queue.h"

#include "runtime/presentation/screen/screen_state.h"
#include "runtime/support/game_profile.h"

namespace kest {

void EffectQueue::Play(int row, int delayFrames, EffectGroup group) {
  const int masterVolume = context_.screen.seVolumePercent;
  // Tested before the stop row, so a master volume below 1 passes over stop requests too.
  if (masterVolume < 1) return;
  if (row == kStopSoundRow) {
    if (delayFrames == 0) return Stop(group);
    return entries_.push_back({nullptr, delayFrames, group});
  }

  tables_.LoadFromSystemDb(SoundKind::kEffect, row);
  SoundPtr sound = tables_.Find(SoundKind::kEffect, row);
  if (sound && group != EffectGroup::kShared) sound = sound->Duplicate();
  if (!sound) return;

  const SoundRow items = tables_.ReadRow(SoundKind::kEffect, row);
  // A row volume of 50 under a master of 60 gives 30; 1 under 50 would give 0 and is raised to 1.
  // A row volume of 0 means the master volume alone.
  sound->SetVolume(items.volume != 0 ? std::max(PercentOf(items.volume, masterVolume), 1) : masterVolume,
                   context_.basic);
  sound->SetTempo(items.tempo != 0 ? std::optional(items.tempo) : std::nullopt);
  entries_.push_back({std::move(sound), delayFrames, group});
}

void EffectQueue::Stop(EffectGroup group) {
  const auto inGroup = [&](const Entry& entry) { return group == EffectGroup::kAny || entry.group == group; };
  for (const Entry& entry : entries_)
    if (entry.sound && inGroup(entry)) entry.sound->Stop();
  std::erase_if(entries_, inGroup);
}

bool EffectQueue::Holds(const SoundPtr& sound) const { return std::ranges::count(entries_, sound, &Entry::sound) > 0; }

void EffectQueue::Update() {
  StartDue();
  RemoveFinished();
  // 0 turns into -1, so StartDue does not meet the entry again. With a divisor of 2, a delay of 5
  // goes 3, 1, 0; the floor keeps a large step from jumping past 0.
  for (Entry& entry : entries_) entry.delay = entry.delay < 1 ? -1 : std::max(entry.delay - FrameDivisor(), 0);
}

void EffectQueue::StartDue() {
  for (const Entry& entry : entries_) {
    if (entry.delay != 0) continue;
    if (!entry.sound) return Stop(entry.group);
    entry.sound->PlayOnce();
  }
}

// An effect does not stay loaded once its last request has ended.
void EffectQueue::RemoveFinished() {
  for (auto entry = entries_.begin(); entry != entries_.end();) {
    if (entry->delay >= 0 || (entry->sound && entry->sound->IsPlaying())) {
      ++entry;
      continue;
    }
    // Taken out before the erase, so Holds sees only the other entries that share this sound.
    const SoundPtr sound = std::move(entry->sound);
    entry = entries_.erase(entry);
    if (sound && !Holds(sound)) tables_.Release(SoundKind::kEffect, sound);
  }
}

}  // namespace kest
