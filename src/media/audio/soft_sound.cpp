/*
 * A soft sound handle holds either a wave or a player, and Find gives its content only to those
 * who ask for the right kind. The makers pass a body to NewSoftSound, which creates the handle
 * first, runs the body through LoadHandle and then stores what it made. Operations on waves go
 * through BetweenWaves and take no lock here, while calls on players go through WithPlayer, which
 * holds the handle lock.
 */
#include "media/audio/soft_sound.h"

#include <string>

#include "media/audio/pitch.h"
#include "media/audio/sound_converter.h"
#include "media/audio/sound_state.h"
#include "media/audio/wave_data.h"
#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/io/files.h"
#include "media/io/memory_stream.h"

namespace varur {
namespace {

// Null for a handle of the other kind.
template <typename Content>
Content* Find(int handle) {
  // Also null while there is no sound system or when the handle is not valid. The pointer leads
  // into the handle's own content, so it must not be kept past the handle's deletion or a change
  // of content.
  SoftSoundHandle* const sound = SoundSystem() ? SoundSystem()->softSounds.Get(handle) : nullptr;
  return sound ? std::get_if<Content>(&sound->content) : nullptr;
}

// `make` returns an optional wave or player.
int NewSoftSound(bool async, auto make) {
  SoundSystemState* const system = OpenSoundSystem();
  SoftSoundHandle* const sound = system ? system->softSounds.Create() : nullptr;
  if (!sound) return -1;
  // A load started from inside another load is not made asynchronous again. The body may outlive
  // the caller's arguments, so `make` must own all that it uses.
  return LoadHandle(sound->Handle(), async && !IsInsideLoad(), [system, sound, body = std::move(make)] {
    auto content = body();
    if (!content) return -1;
    // Taken only after the body has finished, so that a long decode does not keep other users of
    // the handles waiting.
    const ScopedLock lock(system->softSounds.Lock());
    sound->content = std::move(*content);
    return 0;
  });
}

// Gives -1 if either handle holds no wave or the operation refuses. One handle may be given twice,
// and the operation then gets the same wave as both; ResampleWave refuses that, since the lengths
// are equal.
int BetweenWaves(bool (*operation)(const Wave&, Wave&), int source, int destination) {
  const Wave* const from = Find<Wave>(source);
  Wave* const to = Find<Wave>(destination);
  return from && to && operation(*from, *to) ? 0 : -1;
}

// Unlike waves, players are shared with the update thread.
int WithPlayer(int handle, const std::function<int(SoftSoundPlayer&)>& action) {
  SoftSoundPlayer* const player = Find<SoftSoundPlayer>(handle);
  if (!player) return -1;
  const ScopedLock lock(SoundSystem()->softSounds.Lock());
  return action(*player);
}

}  // namespace

int MakeSoftSound(WaveFormat format, std::int64_t samples) {
  if (format.IsFloat()) format = AsFloatFormat(format);
  return NewSoftSound(IsAsyncLoadEnabled(), [format, samples] {
    // `samples` counts frames, not single values: 44100 of them last one second at 44100 Hz in
    // mono and stereo alike.
    auto wave = AllocateWave(format, samples);
    if (!wave) AddLogTextU16(u"ソフトハンドルの波形を格納するメモリ領域の確保に失敗しました in AppendSoftSoundData");
    return wave;
  });
}

// Takes over only the model's format; the new wave does not get its samples.
int MakeSoftSoundLike(int model, std::int64_t samples) {
  const auto format = GetSoftSoundFormat(model);
  return format ? MakeSoftSound(*format, samples) : -1;
}

std::optional<Wave> DecodeSoftSound(std::unique_ptr<Stream> stream, SoundReaderMask skipped) {
  if (!stream) return std::nullopt;
  auto converter = SoundConverter::Open(std::move(stream), skipped);
  auto wave = converter ? converter->ConvertWholeSound() : std::nullopt;
  // The two causes have their own log lines: either no converter could be opened for the stream,
  // or one was opened but gave no whole wave.
  if (!converter) {
    AddLogTextU16(u"ソフトサウンド用の音声ファイルのＰＣＭへの変換に失敗しました");
  } else if (!wave) {
    AddLogTextU16(u"ソフトサウンド用の音声ファイルを格納するメモリ領域の確保に失敗しました");
  }
  return wave;
}

int LoadSoftSoundFile(const SoundLoadSettings& settings, std::u16string_view path, bool async) {
  // The path is copied because the caller's view may be gone when an asynchronous load gets to it.
  return NewSoftSound(async, [skipped = settings.skippedReaders, ownPath = ToTracked(path)] {
    return DecodeSoftSound(OpenStreamByPath(ownPath), skipped);
  });
}

int LoadSoftSoundImage(const SoundLoadSettings& settings, std::span<const std::byte> image, bool async) {
  Buffer copy;
  // Copied before the handle is made, so the caller may free the image on return, and a failed
  // copy leaves no handle behind.
  if (!copy.Assign(image)) return -1;
  return NewSoftSound(async, [skipped = settings.skippedReaders, ownImage = std::move(copy)] {
    // The copy belongs to the body, so it is there for as long as the decoding reads from it.
    return DecodeSoftSound(OpenMemoryStream(ownImage), skipped);
  });
}

// Asking for a wave first makes this refuse players, which DeleteHandleObject itself would delete.
int DeleteSoftSoundHandle(int handle) { return Find<Wave>(handle) ? DeleteHandleObject(handle) : -1; }

std::optional<WaveFormat> GetSoftSoundFormat(int handle) {
  const Wave* const wave = Find<Wave>(handle);
  return wave ? std::optional(wave->format) : std::nullopt;
}

std::int64_t GetSoftSoundSampleCount(int handle) {
  const Wave* const wave = Find<Wave>(handle);
  return wave ? wave->Frames() : -1;
}

// Empty for a wrong handle, but also for a wave without frames, so emptiness alone does not tell
// an error.
std::span<std::byte> GetSoftSoundData(int handle) {
  Wave* const wave = Find<Wave>(handle);
  return wave ? wave->data.Span() : std::span<std::byte>();
}

int CopySoftSoundData(int source, int destination) { return BetweenWaves(CopyWave, source, destination); }
int ResampleSoftSound(int source, int destination) { return BetweenWaves(ResampleWave, source, destination); }
int TimeStretchSoftSound(int source, int destination) { return BetweenWaves(TimeStretchWave, source, destination); }

int ConvertSoftSoundIntToFloat(int source, int destination) {
  return BetweenWaves(ConvertWaveIntToFloat, source, destination);
}

int ConvertSoftSoundFloatToInt(int source, int destination) {
  return BetweenWaves(ConvertWaveFloatToInt, source, destination);
}

int MakeSoftSoundPlayer(const WaveFormat& format) {
  // The body runs only once NewSoftSound has opened the sound system, so its output can be used
  // here.
  return NewSoftSound(false, [format] { return SoftSoundPlayer::Create(*SoundSystem()->output, format); });
}

int AddSoftSoundPlayerData(int handle, std::span<const std::byte> samples) {
  // Holding only a view of the samples is enough, since the action has run by the time WithPlayer
  // returns.
  return WithPlayer(handle, [samples](SoftSoundPlayer& player) { return player.Add(samples) ? 0 : -1; });
}

int StartSoftSoundPlayer(int handle) {
  return WithPlayer(handle, [](SoftSoundPlayer& player) { return player.Start() ? 0 : -1; });
}

// The bool becomes 1 when all has been heard and 0 before that; -1 means that the handle is no
// player.
int HasSoftSoundPlayerDataEnded(int handle) { return WithPlayer(handle, &SoftSoundPlayer::HasDataEnded); }

}  // namespace varur
