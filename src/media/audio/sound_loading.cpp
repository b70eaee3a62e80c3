/*
 * Makes sound handles from files and memory images, and adds further sources to streams. A load
 * first creates an empty handle, which SoundLoad then fills, at once or asynchronously through
 * LoadHandle. Data mode, length and loop area decide between a sound decoded whole and a stream. A
 * change of pitch or length produces a new wave image, which takes the same way through FromImage.
 * The finished playback is put into the handle under the sound lock, and a stream gets its loop
 * area only after that.
 */
#include "media/audio/sound_loading.h"

#include <algorithm>
#include <atomic>
#include <expected>
#include <string>

#include "media/audio/decoded_sound.h"
#include "media/audio/loop_text.h"
#include "media/audio/pitch.h"
#include "media/audio/soft_sound.h"
#include "media/audio/sound_state.h"
#include "media/audio/sound_system.h"
#include "media/audio/stream_source.h"
#include "media/audio/wave_data.h"
#include "media/base/async_load.h"
#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/io/files.h"
#include "media/io/memory_stream.h"
#include "media/text/convert.h"

namespace varur {
namespace {

constexpr int kLongestDecodedSeconds = 180;

// Both defaults are atomic because they are set and read without a lock.
std::atomic<SoundDataMode> defaultDataMode = SoundDataMode::kDecoded;
std::atomic<bool> defaultIgnoreLoopTags = false;

int FailWithPath(std::u16string_view format, std::u16string_view path) {
  AddLogFormatU16(format, path);
  return -1;
}

std::optional<Buffer> LoadFileToMemory(std::u16string_view path) {
  const auto file = OpenStreamByPath(path);
  auto image = file ? ReadToEnd(*file) : std::nullopt;
  // If the file did open, it was reading it to the end that failed.
  if (!image) AddLogFormatU16(file ? u"File Load : Memory Alloc Error : %s" : u"File Open Error : %s", path);
  return image;
}

// Fills one new handle. It decodes outside the sound lock, so that a load never holds up what is playing.
class SoundLoad {
 public:
  SoundLoad(const SoundLoadSettings& settings, int handle, int bufferCount, int unionHandle)
      : settings_(settings), handle_(handle), bufferCount_(bufferCount), unionHandle_(unionHandle) {}

  int FromFile(std::u16string_view path) {
    // An area given by the caller goes before the text file, and the text file before the one
    // stored in the sound, for which AsStream asks WantsLoopArea again.
    if (WantsLoopArea()) settings_.loopSamples = ReadLoopTextFile(path).value_or(LoopArea{});

    if (ChangesPitchOrLength()) {
      const auto wave = DecodeSoftSound(OpenStreamByPath(path), settings_.skippedReaders);
      if (!wave) return FailWithPath(u"Sound File Load Error 2 : %s", path);
      const auto result = CreateSoundHandleWithPitch(*wave);
      if (!result) AddLogFormatU16(u"Sound File Setup Error %d : %s", result.error(), path);
      return result ? 0 : -1;
    }
    if (settings_.dataMode != SoundDataMode::kDecoded) return AsStream(OpenFileSource(settings_, path));

    const auto image = LoadFileToMemory(path);
    if (!image) return FailWithPath(u"Sound File Load Error : %s", path);
    // A file decoded into memory is made on its own, so should it become a stream it shares no other's buffer.
    unionHandle_ = kNoHandle;
    return FromImage(*image) < 0 ? FailWithPath(u"Sound File Setup Error : %s", path) : 0;
  }

  int FromImage(std::span<const std::byte> image) {
    if (ChangesPitchOrLength()) {
      const auto wave = DecodeSoftSound(OpenMemoryStream(image), settings_.skippedReaders);
      if (!wave) return AddLogTextFail(u"LoadSoundFromFileImage Error 1");
      const auto result = CreateSoundHandleWithPitch(*wave);
      if (!result) AddLogFormatU16(u"LoadSoundFromFileImage Error %d", result.error());
      return result ? 0 : -1;
    }

    if (settings_.dataMode == SoundDataMode::kDecoded) {
      auto converter = SoundConverter::Open(OpenMemoryStream(image), settings_.skippedReaders);
      if (!converter) return AddLogTextFail(u"音声ファイルのＰＣＭへの変換に失敗しました");
      // A sound that loops or is too long goes on below as a stream, and so does one whose decoded
      // playback could not be made or installed. The source is then opened afresh from the image.
      if (!NeedsStream(*converter)) {
        auto wave = converter->ConvertWholeSound();
        if (!wave) return AddLogTextFail(u"音声ファイルを格納するメモリ領域の確保に失敗しました");
        if (Install(DecodedSound::Create(Output(), MakeTrackedShared<Wave>(Here(), std::move(*wave)), bufferCount_)))
          return 0;
      }
      settings_.dataMode = SoundDataMode::kImageStream;
    }
    return AsStream(OpenImageSource(settings_, image));
  }

 private:
  static SoundOutput& Output() { return *SoundSystem()->output; }
  static HandleTable<SoundHandle>& Sounds() { return SoundSystem()->sounds; }

  // A rate counts as soon as it is given, whatever its value.
  bool ChangesPitchOrLength() const { return settings_.pitchRate || settings_.timeStretchRate; }
  bool HasLoopArea() const { return settings_.loopMilliseconds.IsSet() || settings_.loopSamples.IsSet(); }
  bool WantsLoopArea() const { return !settings_.ignoreLoopTags && !HasLoopArea(); }

  bool NeedsStream(const SoundConverter& converter) const {
    // ignoreLoopTags also rules out an area set by the caller, here as in ApplyLoopArea.
    const bool loops = !settings_.ignoreLoopTags && (HasLoopArea() || converter.StoredLoopArea());
    // The division drops the fraction of a second: 180.9 seconds are still decoded whole, 181
    // become a stream.
    return loops || converter.TotalFrames() / converter.Format().rate > kLongestDecodedSeconds;
  }

  // Wraps the changed wave in a file image and loads that in place of the original. The error
  // tells the caller which step failed, for its log line.
  std::expected<void, PitchFailure> CreateSoundHandleWithPitch(const Wave& wave) {
    const auto changed = ChangePitchAndLength(wave, settings_.pitchRate, settings_.timeStretchRate);
    if (!changed) return std::unexpected(changed.error());
    const auto image = MakeWaveFileImage(*changed);
    if (!image) return std::unexpected(PitchFailure::kFileImage);

    // FromImage would otherwise find the rates still set and come back here without end.
    settings_.pitchRate = settings_.timeStretchRate = std::nullopt;
    // The mask was chosen for the original file and might rule out the reader that this wave image
    // needs.
    settings_.skippedReaders = SoundReaderMask::kTryAll;
    unionHandle_ = kNoHandle;
    if (FromImage(*image) < 0) return std::unexpected(PitchFailure::kLoad);
    return {};
  }

  int AsStream(std::optional<StreamSoundSource> source) {
    if (!source) return -1;
    if (WantsLoopArea()) settings_.loopSamples = source->converter.StoredLoopArea().value_or(LoopArea{});

    // A load that waited for another could wait for ever.
    if (!IsInsideLoad()) CompleteLoad(Sounds(), unionHandle_);
    // Held to the end so that neither the partner nor the new stream can be deleted while it is in
    // use here. Install takes the same lock again on this thread, so it must be one that allows
    // this.
    const ScopedLock lock(Sounds().Lock());
    const SoundHandle* const other = Sounds().Peek(unionHandle_);
    // Without a handle, or with one that holds no stream, the partner is null.
    const auto* const partner = other ? dynamic_cast<StreamSound*>(other->playback.get()) : nullptr;
    auto created = StreamSound::Create(Output(), std::move(*source), partner);
    // The pointer is taken first because the move below empties created; from then on the handle
    // owns the stream. It is null if Create failed, but Install then returns false before it is
    // used.
    StreamSound* const stream = created.get();
    if (!Install(std::move(created))) return -1;
    // The loop comes after the first fill and changes only what is decoded from then on: a sound that the fill holds
    // whole, with no loop end inside it, is heard once when it is played once. An end that the fill passed takes the
    // stream back to be decoded again.
    stream->Prime();
    ApplyLoopArea();
    return 0;
  }

  // False if the playback could not be made, or if the handle was deleted while the sound was
  // being decoded outside the lock. The playback is then destroyed with the argument.
  bool Install(std::unique_ptr<Playback> playback) const {
    const ScopedLock lock(Sounds().Lock());
    SoundHandle* const sound = Sounds().Peek(handle_);
    if (!sound || !playback) return false;
    sound->playback = std::move(playback);
    return true;
  }

  // An area that does not fit the sound does not fail the load.
  void ApplyLoopArea() const {
    if (settings_.ignoreLoopTags) return;
    // Milliseconds win if both kinds of area are set.
    if (settings_.loopMilliseconds.IsSet()) {
      SetSoundHandleLoopAreaTime(settings_.loopMilliseconds.start, settings_.loopMilliseconds.end, handle_);
    } else if (settings_.loopSamples.IsSet()) {
      SetSoundHandleLoopAreaSamples(settings_.loopSamples.start, settings_.loopSamples.end, handle_);
    }
  }

  SoundLoadSettings settings_;
  int handle_;
  int bufferCount_;
  int unionHandle_;
};

int NewSoundHandle(const SoundLoadSettings& settings) {
  SoundSystemState* const system = OpenSoundSystem();
  if (!system) return kNoHandle;
  // The lock covers reading the number too, as another thread could delete the new sound in
  // between.
  const ScopedLock lock(system->sounds.Lock());
  const SoundHandle* const sound = system->sounds.Create(settings.create3D, settings.keepOnDeleteAll);
  return sound ? sound->Handle() : kNoHandle;
}

int AppendSource(std::optional<StreamSoundSource> source, int playCount, int handle) {
  if (!source) return -1;
  // The count is a signed byte, in which only the endless value is not simply too small to repeat anything.
  source->repeats = static_cast<std::int8_t>(playCount);
  // An endless source goes back to its first frame.
  if (static_cast<std::uint8_t>(playCount) == kRepeatEndlessly) source->loopPoint = 0;

  // Without a device nothing is added, as nothing else is done to a sound then.
  if (!IsSoundOutputOpen()) return -1;
  return WithSound(handle, [&](SoundHandle& sound) {
    // The cast also gives null for a handle that has no playback.
    auto* const stream = dynamic_cast<StreamSound*>(sound.playback.get());
    if (!stream)
      return AddLogTextFail(u"ストリーム風サウンドではないサウンドデータが渡されました in AppendStreamSource\n");
    return stream->AppendStreamSource(std::move(*source)) ? 0 : -1;
  });
}

bool EndsInWav(std::u16string_view path) {
  // Setting bit 0x20 turns a capital into its small letter, as W, 0x57, into w, 0x77.
  const auto sameLetter = [](char16_t unit, char16_t lower) { return (unit | 0x20) == lower; };
  // Only the last three units are compared, without the dot; the size check keeps the subtraction
  // from wrapping on a shorter path.
  return path.size() >= 3 && std::ranges::equal(path.substr(path.size() - 3), std::u16string_view(u"wav"), sameLetter);
}

}  // namespace

// Takes a copy of the defaults, so setting them later does not change settings already made.
SoundLoadSettings InitSoundLoadSettings() {
  SoundLoadSettings settings;
  settings.dataMode = defaultDataMode;
  settings.ignoreLoopTags = defaultIgnoreLoopTags;
  return settings;
}

int SetSoundLoadDataMode(SoundDataMode mode) {
  if (mode < SoundDataMode::kDecoded || mode > SoundDataMode::kFileStream) return -1;
  // Modes that come before kImageStream are all stored as kDecoded.
  defaultDataMode = mode < SoundDataMode::kImageStream ? SoundDataMode::kDecoded : mode;
  return 0;
}

void SetSoundLoadIgnoreLoopTags(bool ignore) { defaultIgnoreLoopTags = ignore; }

int LoadSoundFile(const SoundLoadSettings& settings, std::u16string_view path, int bufferCount, int unionHandle,
                  bool async) {
  // The handle exists before there is anything to play, so that an asynchronous load has something
  // to fill.
  const int handle = NewSoundHandle(settings);
  if (handle < 0) return -1;
  // A count that is too high is cut here, whereas LoadSoundMemImage refuses it.
  SoundLoad load(settings, handle, std::min(bufferCount, kMaxSoundBuffers), unionHandle);
  // A load begun inside another one is not made asynchronous. The path is copied because the
  // caller's text may be gone by the time the load runs.
  return LoadHandle(handle, async && !IsInsideLoad(),
                    [load, ownPath = ToTracked(path)]() mutable { return load.FromFile(ownPath); });
}

int LoadSoundMemImage(const SoundLoadSettings& settings, std::span<const std::byte> image, int bufferCount,
                      int unionHandle, bool async) {
  // The count is checked first, so that a refused one leaves no empty handle behind.
  const int handle = bufferCount <= kMaxSoundBuffers ? NewSoundHandle(settings) : kNoHandle;
  if (handle < 0) return -1;
  SoundLoad load(settings, handle, bufferCount, unionHandle);
  // An asynchronous load needs its own copy of the image, as the caller may free his after the
  // return. If there is no memory for the copy, the load is done at once from the caller's bytes.
  if (Buffer copy; async && !IsInsideLoad() && copy.Assign(image))
    return LoadHandle(handle, true, [load, ownImage = std::move(copy)]() mutable { return load.FromImage(ownImage); });
  return LoadHandle(handle, false, [&] { return load.FromImage(image); });
}

int CreateSoundHandleFromFileImage(std::span<const std::byte> image, int bufferCount, int unionHandle) {
  return LoadSoundMemImage(InitSoundLoadSettings(), image, bufferCount, unionHandle, IsAsyncLoadEnabled());
}

int LoadStreamingSoundFile(std::string_view path) { return LoadStreamingSoundFileW(ToUtf16(path)); }

int LoadStreamingSoundFileW(std::u16string_view path) {
  SoundLoadSettings settings = InitSoundLoadSettings();
  // The default data mode is overridden here, so the sound is a stream whatever
  // SetSoundLoadDataMode was given.
  settings.dataMode = EndsInWav(path) ? SoundDataMode::kFileStream : SoundDataMode::kImageStream;
  return LoadSoundFile(settings, path, 1, kNoHandle, IsAsyncLoadEnabled());
}

int DuplicateSoundHandle(int handle, int bufferCount) {
  return WithSound(handle, [bufferCount](SoundHandle& original) {
    SoundSystemState* const system = OpenSoundSystem();
    // Only a decoded sound can be duplicated; a stream or an empty handle gives -1.
    const auto* const decoded = dynamic_cast<DecodedSound*>(original.playback.get());
    if (!system || !decoded) return -1;

    const bool is3D = original.settings.emitter.has_value();
    // A 3D sound gets a single buffer, whatever count was asked for.
    const int count = is3D ? 1 : std::min(bufferCount, kMaxSoundBuffers);
    // The duplicate shares the wave of the original, so the samples are not decoded again.
    auto playback = DecodedSound::Create(*system->output, decoded->SharedWave(), count);
    if (!playback) return AddLogTextFail(u"複製サウンドの DirectSoundBuffer の作成に失敗しました\n");
    // Level, pan and frequency come from the first buffer of the original and go to every buffer
    // of the duplicate.
    playback->ForEachBuffer([&](SoundBuffer& buffer) { buffer.Apply(decoded->FirstBuffer().Settings()); });

    // Created last, so that a failure to make the buffers leaves no empty handle in the table.
    SoundHandle* const duplicate = system->sounds.Create(is3D, original.keepOnDeleteAll);
    if (!duplicate) return -1;
    duplicate->playback = std::move(playback);
    return duplicate->Handle();
  });
}

// A source that opens but is refused is logged like one that does not open.
int AddStreamSoundFile(const SoundLoadSettings& settings, std::u16string_view path, int playCount, int handle) {
  auto source = OpenFileSource(settings, path);
  if (!source) return -1;
  return AppendSource(std::move(source), playCount, handle) < 0 ? FailWithPath(u"Sound File Setup Error : %s", path)
                                                                : 0;
}

int AddStreamSoundMemImage(const SoundLoadSettings& settings, std::span<const std::byte> image, int playCount,
                           int handle) {
  auto source = OpenImageSource(settings, image);
  if (!source) return -1;
  if (AppendSource(std::move(source), playCount, handle) < 0)
    return AddLogTextFail(u"ＷＡＶファイルのストリームイメージのセットアップに失敗しました \n");
  return 0;
}

}  // namespace varur
