/*
 * Turns a file or a memory image into a source that a stream sound can decode while it plays. Both
 * public loaders pass a stream to one helper, which reads straight from it, reads from an image in
 * memory, or decodes everything first and streams the resulting wave. Each stage logs its own
 * failure, so one bad file can leave several log lines, from the cause outwards.
 */
#include "media/audio/stream_source.h"

#include "media/audio/wave_data.h"
#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/io/files.h"
#include "media/io/memory_stream.h"

namespace varur {
namespace {

std::nullopt_t Fail(std::u16string_view reason) {
  AddLogTextU16(reason);
  return std::nullopt;
}

// The stream reads from the buffer without owning it, so the shared owner is tied to the stream
// and lives as long as the decoder does.
std::unique_ptr<Stream> OpenOwningStream(Buffer image) {
  const auto owner = MakeTrackedShared<Buffer>(Here(), std::move(image));
  auto stream = OpenMemoryStream(*owner);
  stream->KeepAlive(owner);
  return stream;
}

// `fromFile` selects the ring's timing: 3328/256, or 13 seconds, for a file against one second for
// an image.
std::optional<StreamSoundSource> SourceOn(std::unique_ptr<Stream> stream, SoundReaderMask skipped, bool fromFile) {
  auto converter = SoundConverter::Open(std::move(stream), skipped);
  if (!converter) return Fail(u"音声データのオープンに失敗しました");
  return StreamSoundSource{std::move(*converter), fromFile, 0, std::nullopt, std::nullopt};
}

std::optional<StreamSoundSource> OpenSource(std::unique_ptr<Stream> stream, SoundDataMode mode,
                                            SoundReaderMask skipped) {
  if (mode == SoundDataMode::kFileStream) return SourceOn(std::move(stream), skipped, true);

  auto image = ReadToEnd(*stream);
  if (!image) {
    AddLogTextU16(u"ストリームの読み込みに必要なメモリの確保に失敗しました");
    return Fail(u"音声データの読み込みに失敗しました");
  }
  if (mode == SoundDataMode::kImageStream) return SourceOn(OpenOwningStream(std::move(*image)), skipped, false);

  // The converter may borrow the local image, because the whole sound is converted before either
  // goes out of scope.
  auto converter = SoundConverter::Open(OpenMemoryStream(*image), skipped);
  const auto wave = converter ? converter->ConvertWholeSound() : std::nullopt;
  return wave ? OpenWaveSource(*wave) : Fail(u"音声データの変換に失敗しました");
}

}  // namespace

std::optional<StreamSoundSource> OpenFileSource(const SoundLoadSettings& settings, std::u16string_view path) {
  auto file = OpenStreamByPath(path);
  if (!file) {
    AddLogFormatU16(u"Sound File Open Error : %s", path);
    return std::nullopt;
  }
  auto source = OpenSource(std::move(file), settings.dataMode, settings.skippedReaders);
  if (!source) AddLogFormatU16(u"Sound File Setup Error : %s", path);
  return source;
}

std::optional<StreamSoundSource> OpenImageSource(const SoundLoadSettings& settings, std::span<const std::byte> image) {
  // There is no open file here, so kFileStream falls back to kImageStream.
  const auto mode = settings.dataMode == SoundDataMode::kDecoded ? settings.dataMode : SoundDataMode::kImageStream;
  auto source = OpenSource(OpenMemoryStream(image), mode, settings.skippedReaders);
  if (!source) AddLogTextU16(u"ＷＡＶファイルのストリームイメージのセットアップに失敗しました \n");
  return source;
}

std::optional<StreamSoundSource> OpenWaveSource(const Wave& wave) {
  auto image = MakeWaveFileImage(wave);
  if (!image) return std::nullopt;
  return SourceOn(OpenOwningStream(std::move(*image)), SoundReaderMask::kTryAll, false);
}

}  // namespace varur
