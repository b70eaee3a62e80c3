/*
 * Carries out calls on sound handles by finding the sound and passing the work to its Playback,
 * which is either a DecodedSound or a StreamSound. Lasting settings are kept in the handle and
 * passed on to its buffers at once, while next-play values override them for one start. Loop marks
 * need a stream, so setting one on a decoded sound replaces its playback. Times are turned into
 * samples at the sound's own rate and then go the same way as samples. Calls made through
 * WithPlayingSound give -1 while the output is not open.
 */
#include "media/audio/sound.h"

#include <algorithm>
#include <atomic>

#include "media/audio/decoded_sound.h"
#include "media/audio/sound_state.h"
#include "media/audio/sound_system.h"
#include "media/audio/stream_source.h"
#include "media/base/clock.h"
#include "media/base/library_state.h"
#include "media/base/log.h"
#include "media/window/message_pump.h"

namespace varur {
namespace {

std::atomic<bool> olderVolumeCurve = false;

int ResultOf(bool done) { return done ? 0 : -1; }

// What plays and how cannot be told while the device is lost, so these refuse.
template <typename Action>
std::invoke_result_t<Action, SoundHandle&> WithPlayingSound(int handle, Action action) {
  return IsSoundOutputOpen() ? WithSound(handle, action) : -1;
}

// A negative time stays as it is, to be refused or taken for kNoLoopMark.
std::int64_t MillisecondsToSamples(int rate, std::int64_t milliseconds) {
  // The cap keeps the product within 64 bits for any rate below 2^21. In the ordinary case 1500 ms
  // at 44100 Hz become 66150 samples.
  constexpr std::int64_t kBeyondAnySound = std::int64_t{1} << 42;
  return milliseconds < 0 ? milliseconds : std::min(milliseconds, kBeyondAnySound) * rate / 1000;
}

// Both directions round down, so a time may come back smaller: at 44100 Hz 1 ms becomes 44
// samples, and those become 0 ms.
std::int64_t SamplesToMilliseconds(int rate, std::int64_t samples) { return samples * 1000 / rate; }

// Calls a function that takes samples with a time.
int AtTime(int (*function)(std::int64_t, int), std::int64_t milliseconds, int handle) {
  // The rate is known only once the sound is found. The function then looks up the same handle
  // again inside this call, so WithSound must allow nesting.
  return WithPlayingSound(handle, [&](SoundHandle& sound) {
    return function(MillisecondsToSamples(sound.playback->Format().rate, milliseconds), handle);
  });
}

// Lays the next-play values over a copy of the lasting settings, which therefore come back by
// themselves on the play after.
SoundSettings SettingsForNextPlay(const SoundHandle& sound) {
  const NextPlayValues& once = sound.nextPlay;
  SoundSettings settings = sound.settings;
  for (int channel = 0; channel < kVolumeChannels; ++channel)
    settings.levels[channel] = once.levels[channel].value_or(settings.levels[channel]);
  settings.pan = once.pan.value_or(settings.pan);
  settings.frequency = once.frequency.value_or(settings.frequency);
  // A next-play emitter only takes the place of one that the sound has already; a sound without an
  // emitter stays without.
  if (settings.emitter && once.emitter) settings.emitter = once.emitter;
  return settings;
}

int SetLevel(int level, int handle) {
  return WithPlayingSound(handle, [level](SoundHandle& sound) {
    // Stored as well as passed on, because each play starts from the handle's settings and would
    // otherwise bring the old level back.
    sound.settings.levels.fill(level);
    sound.playback->ForEachBuffer([level](SoundBuffer& buffer) { buffer.SetLevel(level); });
    return 0;
  });
}

int SetPositionInSamples(std::int64_t sample, int handle) {
  return WithPlayingSound(handle, [&](SoundHandle& sound) { return ResultOf(sound.playback->SetPosition(sample)); });
}

// The sound is left as it was unless its replacement exists.
StreamSound* ConvertSoundHandleToStream(SoundHandle& sound, DecodedSound& decoded) {
  auto source = OpenWaveSource(*decoded.SharedWave());
  auto stream = source ? StreamSound::Create(*SoundSystem()->output, std::move(*source)) : nullptr;
  if (!stream) {
    AddLogTextU16(u"ストリームサウンドハンドルの作成に失敗しました\n");
    return nullptr;
  }
  // The new stream takes over the lasting settings and the place reached. The next-play values
  // stay in the handle for the next start.
  stream->CurrentBuffer().Apply(sound.settings);
  stream->SetPosition(decoded.Position());
  StreamSound* const replacement = stream.get();
  // Destroys the DecodedSound that `decoded` refers to, so its wave and position must be read
  // before this, and the caller must not use it afterwards.
  sound.playback = std::move(stream);
  return replacement;
}

using LoopMarkSetter = void (StreamSound::*)(std::optional<std::int64_t>);

int SetLoopMark(LoopMarkSetter set, std::int64_t sample, int handle, std::u16string_view severalSourcesRefusal) {
  return WithPlayingSound(handle, [&](SoundHandle& sound) {
    // A mark must lie inside the sound: with 1000 frames, 999 is the last one taken.
    if (sample < kNoLoopMark || sample >= sound.playback->TotalFrames()) return -1;
    auto* stream = dynamic_cast<StreamSound*>(sound.playback.get());
    if (sample == kNoLoopMark) {
      // Only streams keep marks, so for a decoded sound there is nothing to remove, and it need
      // not be converted.
      if (stream) (stream->*set)(std::nullopt);
      return 0;
    }
    // The cast to a reference throws on a mismatch, so any further kind of Playback needs its own
    // case here.
    if (!stream) stream = ConvertSoundHandleToStream(sound, dynamic_cast<DecodedSound&>(*sound.playback));
    if (!stream) return -1;
    if (stream->HasSeveralSources()) return AddLogTextFail(severalSourcesRefusal);
    (stream->*set)(sample);
    return 0;
  });
}

}  // namespace

int PlaySoundHandle(int handle, PlayType type, bool fromTop) {
  if (!IsSoundOutputOpen()) return -1;
  // Waited for before the sound is looked up, so that the sound is not held meanwhile.
  WaitWhileInactive();

  // Stays a failure when the handle is not valid and the action never runs, so the result of
  // WithSound need not be looked at.
  auto outcome = Playback::Outcome::kFailed;
  WithSound(handle, [&](SoundHandle& sound) {
    outcome = sound.playback->Play(type == PlayType::kLoop, fromTop, SettingsForNextPlay(sound));
    // A sound that was still playing has not used the values, so they stay for its next start. A
    // failed start uses them up.
    if (outcome != Playback::Outcome::kStillPlaying) sound.nextPlay = {};
    return 0;
  });
  // Waits only for a sound that this call started, and outside WithSound, so that others can get
  // at it. The wait also ends when the pump returns something other than 0, the handle is deleted
  // or the device is lost, since the query then no longer gives 1.
  if (type == PlayType::kWait && outcome == Playback::Outcome::kStarted) {
    while (PumpWhileWaiting() == 0 && IsSoundHandlePlaying(handle) == 1) SleepMilliseconds(1);
  }
  return ResultOf(outcome != Playback::Outcome::kFailed);
}

// A stream's data is the device's to play out, so without a device it is left as it is.
int StopSoundHandle(int handle, StopMode mode) {
  // Not WithPlayingSound, because a decoded sound can be stopped without a device too.
  return WithSound(handle, [mode](SoundHandle& sound) {
    if (dynamic_cast<StreamSound*>(sound.playback.get()) && !IsSoundOutputOpen()) return -1;
    sound.playback->Stop(mode);
    return 0;
  });
}

// Without a device nothing moves on, so whoever waits for a sound's end must not be told that it plays.
int IsSoundHandlePlaying(int handle) {
  return WithPlayingSound(handle, [](SoundHandle& sound) { return int{sound.playback->IsPlaying()}; });
}

int DeleteSoundHandle(int handle) { return SoundSystem() ? SoundSystem()->sounds.Delete(handle) : -1; }

int DeleteSoundHandleWhenFinished(int handle) {
  return WithSound(handle, [handle](SoundHandle&) {
    // Only notes the handle; nothing is deleted in this call. Going through WithSound keeps
    // handles that are not valid off the list.
    SoundSystem()->toDeleteWhenFinished.push_back(handle);
    return 0;
  });
}

int DeleteAllSoundHandles() {
  if (!SoundSystem()) return -1;
  // Sounds marked to be kept survive, and the call still gives 0.
  SoundSystem()->sounds.DeleteAllExcept([](SoundHandle& sound) { return sound.keepOnDeleteAll; });
  return 0;
}

// Counts for later calls of SetSoundHandleVolume; levels that were set before do not change.
void SetSoundVolumeCurveMode(bool olderCurve) { olderVolumeCurve = olderCurve; }

int SetSoundHandleVolume(int volume, int handle) { return SetLevel(VolumeToLevel(volume, olderVolumeCurve), handle); }
// Counts upwards from silence: 0 and anything below it give kSilentLevel.
// GetSoundHandleChannelVolume takes the same offset away again.
int SetSoundHandleVolumeDb(int volume, int handle) { return SetLevel(std::max(volume, 0) + kSilentLevel, handle); }

int GetSoundHandleChannelVolume(int channel, int handle) {
  if (channel < 0 || channel >= kVolumeChannels) return -1;
  return WithPlayingSound(handle, [channel](SoundHandle& sound) {
    // Read from the buffer that played last, not from the handle's lasting settings, so the two
    // can differ.
    return sound.playback->CurrentBuffer().Settings().levels[channel] - kSilentLevel;
  });
}

int SetSoundHandlePan(int pan, int handle) {
  return WithPlayingSound(handle, [pan](SoundHandle& sound) {
    sound.settings.pan = pan;
    sound.playback->ForEachBuffer([pan](SoundBuffer& buffer) { buffer.SetPan(pan); });
    return 0;
  });
}

int GetSoundHandlePan(int handle) {
  return WithPlayingSound(handle, [](SoundHandle& sound) { return sound.playback->CurrentBuffer().Settings().pan; });
}

int SetSoundHandleFrequency(int frequency, int handle) {
  return WithPlayingSound(handle, [frequency](SoundHandle& sound) {
    sound.settings.frequency = frequency;
    sound.playback->ForEachBuffer([frequency](SoundBuffer& buffer) { buffer.SetFrequency(frequency); });
    return 0;
  });
}

int GetSoundHandleFrequency(int handle) {
  return WithPlayingSound(handle, [](SoundHandle& sound) { return sound.playback->CurrentBuffer().Frequency(); });
}

int SetNextPlayValues(const NextPlayValues& values, int handle) {
  return WithSound(handle, [&](SoundHandle& sound) {
    // Replaces the whole set, so a value left empty here also cancels one from an earlier call.
    sound.nextPlay = values;
    return 0;
  });
}

int SetSoundHandleCurrentPosition(std::int64_t bytes, int handle) {
  return WithPlayingSound(handle, [bytes](SoundHandle& sound) {
    // The position is in bytes of the sound's own format: in 16-bit stereo a frame has 4 bytes, so
    // 4000 means frame 1000. A negative one is refused before it is converted.
    return ResultOf(bytes >= 0 && sound.playback->SetPosition(sound.playback->Format().FramesIn(bytes)));
  });
}

std::int64_t GetSoundHandleCurrentPosition(int handle) {
  return WithPlayingSound(
      handle, [](SoundHandle& sound) { return sound.playback->Position() * sound.playback->Format().BlockAlign(); });
}

int SetSoundHandlePlayPositionTime(std::int64_t milliseconds, int handle) {
  return AtTime(SetPositionInSamples, milliseconds, handle);
}

std::int64_t GetSoundHandlePlayTime(int handle) {
  return WithPlayingSound(handle, [](SoundHandle& sound) {
    Playback& playback = *sound.playback;
    // The position is capped so that the play time never exceeds the total time.
    return SamplesToMilliseconds(playback.Format().rate, std::min(playback.Position(), playback.TotalFrames()));
  });
}

std::int64_t GetSoundHandleTotalSamples(int handle) {
  return WithPlayingSound(handle, [](SoundHandle& sound) { return sound.playback->TotalFrames(); });
}

std::int64_t GetSoundHandleTotalTime(int handle) {
  return WithPlayingSound(handle, [](SoundHandle& sound) {
    return SamplesToMilliseconds(sound.playback->Format().rate, sound.playback->TotalFrames());
  });
}

int SetSoundHandleLoopPointSample(std::int64_t sample, int handle) {
  return SetLoopMark(&StreamSound::SetLoopPoint, sample, handle,
                     u"二つ以上の音声ファイルから作成されたサウンドハンドルにループポイントを指定する事は出来ません\n");
}

int SetSoundHandleLoopEndSample(std::int64_t sample, int handle) {
  return SetLoopMark(&StreamSound::SetLoopEnd, sample, handle,
                     u"二つ以上の音声ファイルから作成されたサウンドハンドルにループ開始位置を指定する事は出来ません\n");
}

int SetSoundHandleLoopPointTime(std::int64_t milliseconds, int handle) {
  return AtTime(SetSoundHandleLoopPointSample, milliseconds, handle);
}

int SetSoundHandleLoopEndTime(std::int64_t milliseconds, int handle) {
  return AtTime(SetSoundHandleLoopEndSample, milliseconds, handle);
}

int SetSoundHandleLoopAreaSamples(std::int64_t start, std::int64_t end, int handle) {
  // The start is set first, and if it is refused the end is not tried. If only the end is refused,
  // the new start stays.
  if (start >= end || SetSoundHandleLoopPointSample(start, handle) < 0) return -1;
  return SetSoundHandleLoopEndSample(end, handle);
}

int SetSoundHandleLoopAreaTime(std::int64_t start, std::int64_t end, int handle) {
  // The order is checked in milliseconds, before either time is converted to samples.
  if (start >= end || SetSoundHandleLoopPointTime(start, handle) < 0) return -1;
  return SetSoundHandleLoopEndTime(end, handle);
}

int DumpSoundHandleInfo(int handle) {
  // WithSound lets this work while the device is lost, when the other queries refuse.
  return WithSound(handle, [handle](SoundHandle& sound) {
    const WaveFormat& format = sound.playback->Format();
    const std::u16string_view line =
        dynamic_cast<StreamSound*>(sound.playback.get())
            ? u"Handle:0x%08x Type:Stream SamplePerSec:%d BitsPerSample:%d Channels:%d"
            : u"Handle:0x%08x Type:Normal SamplePerSec:%d BitsPerSample:%d Channels:%d Samples:%d";
    AddLogFormatU16(line, handle, format.rate, format.bits, format.channels, sound.playback->TotalFrames());
    return 0;
  });
}

}  // namespace varur
