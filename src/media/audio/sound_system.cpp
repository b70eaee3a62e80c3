#include "media/audio/sound_system.h"

#include "media/audio/sound.h"
#include "media/audio/sound_loading.h"
#include "media/audio/sound_state.h"
#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/log.h"

namespace varur {
namespace {

constexpr int kBeepCount = 3;
constexpr int kUpdatePeriodMilliseconds = 10;

// Not an owning pointer: a program that exits without ending the library must not have this torn down under the
// threads that still use it.
SoundSystemState* state = nullptr;

void ForEachPlayback(const std::function<void(Playback&)>& visit) {
  state->sounds.ForEach([&](SoundHandle& sound) {
    if (sound.playback) visit(*sound.playback);
  });
}

void ForEachBeep(const std::function<void(Beep&)>& visit) {
  const ScopedLock lock(state->sounds.Lock());
  for (Beep& beep : state->beeps) visit(beep);
}

void ForEachPlayer(const std::function<void(SoftSoundPlayer&)>& visit) {
  state->softSounds.ForEach([&](SoftSoundHandle& sound) {
    if (auto* const player = std::get_if<SoftSoundPlayer>(&sound.content)) visit(*player);
  });
}

bool CreateBeeps() {
  while (std::ssize(state->beeps) < kBeepCount) {
    auto beep = Beep::Create(*state->output);
    if (!beep) return false;
    state->beeps.push_back(std::move(*beep));
  }
  return true;
}

// Without the thread, the pump does its work.
void StartSoundUpdateThread() {
  if (LogicalProcessorCount() <= 1) return;
  const auto update = [] {
    for (; !state->ending; SleepMilliseconds(kUpdatePeriodMilliseconds)) FeedSounds();
  };
  (void)state->updateThread.Start(update, ThreadPriority::kTimeCritical);
}

// Without a device nothing can be told to have finished, so the sounds wait for it to come back.
void DeleteFinishedAutoDeleteSounds() {
  if (!IsSoundOutputOpen()) return;
  std::erase_if(state->toDeleteWhenFinished, [](int handle) {
    if (IsSoundHandlePlaying(handle) > 0) return false;
    DeleteSoundHandle(handle);
    return true;
  });
}

}  // namespace

SoundSystemState* SoundSystem() { return state; }
SoundSystemState* OpenSoundSystem() { return IsSoundOutputOpen() ? state : nullptr; }
bool IsSoundOutputOpen() { return state && state->output && state->output->IsOpen(); }

int StartUpSoundSystem() {
  if (state) return -1;
  state = new SoundSystemState;
  state->sounds.SetDumpCallback(DumpSoundHandleInfo);
  state->output = StartSoundOutput();
  if (!state->output || !CreateBeeps()) {
    ShutDownSoundSystem();
    return -1;
  }
  SetSoundLoadDataMode(SoundDataMode::kDecoded);
  StartSoundUpdateThread();
  return 0;
}

// A system that never started, or has ended already, still logs its end.
int ShutDownSoundSystem() {
  AddLogTextU16(u"サウンド関連の終了処理... ");
  if (!state) {
    AddLogTextU16(u"完了\n");
    return 0;
  }
  state->ending = true;
  state->updateThread.Close();
  // These wait for the loads that run, which still need the state.
  state->sounds.DeleteAll();
  state->softSounds.DeleteAll();
  delete std::exchange(state, nullptr);
  AddLogTextU16(u"完了\n");
  return 0;
}

void FeedSounds() {
  if (!state) return;
  ForEachPlayback(&Playback::Refill);
  ForEachBeep([](Beep& beep) { beep.Watch(GetTickMilliseconds()); });
  ForEachPlayer(&SoftSoundPlayer::Feed);
}

void RunSoundBackgroundWork() {
  if (!state || !IsOnMainThread()) return;
  if (!state->updateThread.HasHandle()) FeedSounds();
  DeleteFinishedAutoDeleteSounds();
}

void FollowDefaultSoundDevice() {
  if (state && IsOnMainThread()) state->output->FollowDefaultDevice();
}

int SuspendResumeSounds(bool suspend) {
  if (!state) return -1;
  const auto apply = [suspend](SoundBuffer& buffer) { buffer.SuspendOrResume(suspend); };
  ForEachPlayback([&](Playback& playback) { playback.ForEachBuffer(apply); });
  ForEachBeep([&](Beep& beep) { apply(beep.Target()); });
  ForEachPlayer([&](SoftSoundPlayer& player) { apply(player.Target()); });
  return 0;
}

}  // namespace varur
