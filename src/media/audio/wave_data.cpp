/*
 * Allocates silent waves, copies and converts samples between integer and 32-bit float, and lays a
 * wave out as a WAVE file in memory. The copy and the converters write into a wave that the caller
 * has already allocated, and leave it alone when the two sides do not match. MakeFloatWave
 * allocates its own destination, then picks the copy or the conversion by the source's kind.
 */
#include "media/audio/wave_data.h"

#include <algorithm>
#include <limits>

#include "media/audio/samples.h"
#include "media/base/bytes.h"
#include "media/base/log.h"

namespace varur {
namespace {

// Small enough for a WAVE file's size fields and for a frame number in an int.
constexpr std::int64_t kLargestWave = std::numeric_limits<std::int32_t>::max() - 64;

bool HaveSameShape(const Wave& a, const Wave& b) {
  return a.Frames() == b.Frames() && a.format.channels == b.format.channels;
}

float LoadAsFloat(const std::byte* sample, int bits) {
  // The byte 127 is silence and gives 0, so 0 gives -127/128 and 255 gives exactly 1.
  if (bits == 8) return static_cast<float>(std::to_integer<int>(*sample) - 127) * 0x1p-7f;
  // Every wider sample is read by its upper two bytes.
  return static_cast<float>(LoadLittleEndian<std::int16_t>(sample + bits / 8 - 2)) * 0x1p-15f;
}

void StoreFromFloat(std::byte* sample, int bits, float value) {
  if (bits == 8) return StoreLittleEndian(sample, FloatToSample8(value));
  // The value goes into the upper two bytes alone, so a 24-bit sample gets one zero byte below
  // them and a 32-bit one two.
  std::fill_n(sample, bits / 8 - 2, std::byte{0});
  StoreLittleEndian(sample + bits / 8 - 2, FloatToSample16(value));
}

}  // namespace

std::optional<Wave> AllocateWave(const WaveFormat& format, std::int64_t frames) {
  // IsValid has to come first: FramesIn divides by the block size, which is 0 for a format without
  // channels.
  if (!format.IsValid() || frames < 0 || frames > format.FramesIn(kLargestWave)) return std::nullopt;
  Wave wave{format, {}};
  if (!wave.data.Allocate(format.BytesOf(frames))) return std::nullopt;
  std::ranges::fill(wave.data, format.Silence());
  return wave;
}

bool CopyWave(const Wave& source, Wave& destination) {
  if (!HaveSameShape(source, destination) || source.format.bits != destination.format.bits ||
      source.format.kind != destination.format.kind)
    return false;
  if (&source != &destination) std::ranges::copy(source.data, destination.data.begin());
  return true;
}

bool ConvertWaveIntToFloat(const Wave& source, Wave& destination) {
  if (!HaveSameShape(source, destination) || source.format.IsFloat() || !destination.format.IsFloat()) return false;
  const int bits = source.format.bits;
  // The float side gives the number of samples: 100 stereo frames take 800 bytes, so 200 samples.
  // Sample 3 of a 16-bit source is read at byte 6 and written at byte 12.
  for (std::size_t i = 0; i < destination.data.size() / sizeof(float); ++i)
    StoreLittleEndian(&destination.data[i * sizeof(float)], LoadAsFloat(&source.data[i * (bits / 8)], bits));
  return true;
}

bool ConvertWaveFloatToInt(const Wave& source, Wave& destination) {
  if (!HaveSameShape(source, destination) || !source.format.IsFloat() || destination.format.IsFloat()) return false;
  const int bits = destination.format.bits;
  for (std::size_t i = 0; i < source.data.size() / sizeof(float); ++i)
    StoreFromFloat(&destination.data[i * (bits / 8)], bits, LoadLittleEndian<float>(&source.data[i * sizeof(float)]));
  return true;
}

std::optional<Wave> MakeFloatWave(const Wave& source) {
  auto wave = AllocateWave(AsFloatFormat(source.format), source.Frames());
  if (wave) (source.format.IsFloat() ? CopyWave : ConvertWaveIntToFloat)(source, *wave);
  return wave;
}

std::optional<Buffer> MakeWaveFileImage(const Wave& wave) {
  constexpr std::uint32_t kFormatSize = 18;
  // "WAVE", two chunk tags and two chunk sizes, four bytes each. The RIFF size leaves out its own
  // tag and field: 100 bytes of data give 20 + 18 + 100 = 138 in an image of 146.
  constexpr std::uint32_t kTagsAndSizes = 20;
  const WaveFormat& format = wave.format;
  const auto dataSize = static_cast<std::uint32_t>(wave.data.size());

  ByteWriter header;
  header.Append("RIFF");
  header.Write<std::uint32_t>(kTagsAndSizes + kFormatSize + dataSize);
  header.Append("WAVEfmt ");
  header.Write<std::uint32_t>(kFormatSize);
  header.Write<std::uint16_t>(std::to_underlying(format.kind));
  header.Write<std::uint16_t>(format.channels);
  header.Write<std::uint32_t>(format.rate);
  header.Write<std::uint32_t>(format.BytesPerSecond());
  header.Write<std::uint16_t>(format.BlockAlign());
  header.Write<std::uint16_t>(format.bits);
  // The count of extra format bytes, which makes the chunk 18 bytes long rather than 16.
  header.Write<std::uint16_t>(0);
  header.Append("data");
  header.Write<std::uint32_t>(dataSize);

  Buffer image;
  if (!image.Allocate(header.Position() + dataSize)) {
    AddLogTextU16(u"仮WAVEファイルイメージ用のメモリ確保に失敗しました\n");
    return std::nullopt;
  }
  std::ranges::copy(wave.data, std::ranges::copy(header.Bytes(), image.begin()).out);
  return image;
}

}  // namespace varur
