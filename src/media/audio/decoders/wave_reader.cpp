/*
 * Reads RIFF and RF64 wave files, handing out integer samples as stored and float samples narrowed
 * to 16 bits. ReadLayout checks the tags and walks the chunks once, noting the format, the place
 * and length of the data and the first sampler loop. WaveReader then needs just that layout: it
 * seeks to the data and reads it piece by piece into its own buffer, counting down the frames
 * left. Both use the same stream position, so nothing else may move the stream between a Seek and
 * the Decode calls after it.
 */
#include <algorithm>
#include <array>

#include "media/audio/decoders/readers.h"
#include "media/audio/decoders/riff.h"
#include "media/audio/samples.h"
#include "media/base/bytes.h"

namespace varur {
namespace {

// Past the file's tag, its size and the "WAVE" tag, of four bytes each.
constexpr std::int64_t kFirstChunk = 12;

struct WaveLayout {
  WaveFormat format;
  std::int64_t dataStart = 0;
  std::int64_t frames = 0;
  std::optional<LoopArea> loop;
};

// Reads the first bytes of a chunk and passes over the rest. False when the chunk or the file is too short.
bool ReadChunkHead(Stream& stream, std::uint64_t size, std::span<std::byte> head) {
  if (size < head.size() || size > stream.Remaining() || !stream.ReadExactly(head)) return false;
  // The padding is judged by the size of the rest, which works because the heads read here have
  // even lengths, 16 or 60.
  SkipRiffChunk(stream, size - head.size());
  return true;
}

std::optional<std::uint64_t> ReadRf64DataSize(Stream& stream) {
  std::array<std::byte, 16> sizes;  // Of the file, then of its data.
  const auto size = FindRiffChunk(stream, "ds64");
  if (!size || !ReadChunkHead(stream, *size, sizes)) return std::nullopt;
  // The file's own size fills the first eight bytes and the data's size the next eight.
  return LoadLittleEndian<std::uint64_t>(&sizes[8]);
}

std::optional<WaveFormat> ReadFormat(Stream& stream, std::optional<std::uint64_t> dataSize) {
  std::array<std::byte, 16> head;
  const auto size = FindRiffChunk(stream, "fmt ", dataSize);
  if (!size || !ReadChunkHead(stream, *size, head)) return std::nullopt;

  ByteReader fields(head);
  WaveFormat format;
  format.kind = SampleKind{fields.Read<std::uint16_t>()};
  format.channels = fields.Read<std::uint16_t>();
  format.rate = fields.Read<std::int32_t>();
  fields.Skip(4);  // Bytes per second, which follow from the rest.
  const int blockAlign = fields.Read<std::uint16_t>();
  format.bits = fields.Read<std::uint16_t>();

  // The channel count must be checked here, before it divides the block size below.
  if (format.channels == 0 || (format.kind != SampleKind::kInteger && !format.IsFloat())) return std::nullopt;
  // A chunk of just 16 bytes gets its sample width from the block size: 6 bytes for 2 channels
  // make 24 bits, even if the field says 20.
  if (*size == head.size()) format.bits = blockAlign / format.channels * 8;
  if (!format.IsValid() || format.BlockAlign() != blockAlign) return std::nullopt;
  return format;
}

std::optional<LoopArea> ReadFirstSampleLoop(Stream& stream, std::optional<std::uint64_t> dataSize) {
  // The stream stands after the sound data here. The chunks behind it are searched first, then
  // those from the start of the file.
  auto size = FindRiffChunk(stream, "smpl", dataSize);
  if (!size) {
    stream.Seek(kFirstChunk);
    size = FindRiffChunk(stream, "smpl", dataSize);
  }
  // The fixed fields take 36 bytes and the first loop 24, so a chunk that ends before its first
  // loop is refused as too short.
  std::array<std::byte, 60> head;
  if (!size || !ReadChunkHead(stream, *size, head)) return std::nullopt;
  return LoopArea{LoadLittleEndian<std::uint32_t>(&head[44]), LoadLittleEndian<std::uint32_t>(&head[48])};
}

std::optional<WaveLayout> ReadLayout(Stream& stream) {
  const bool isRf64 = ReadRiffTag(stream, "RF64");
  // Both tags lie at the very start, so the second test needs the stream back there.
  stream.Seek(0);
  if (!ReadRiffTag(stream, "RIFF") && !isRf64) return std::nullopt;
  stream.Seek(4, SeekOrigin::kCurrent);
  if (!ReadRiffTag(stream, "WAVE")) return std::nullopt;

  const auto rf64DataSize = isRf64 ? ReadRf64DataSize(stream) : std::nullopt;
  if (isRf64 && !rf64DataSize) return std::nullopt;
  const auto format = ReadFormat(stream, rf64DataSize);
  // The search goes on from behind the format, so sound data that comes before it is not found.
  const auto dataSize = format ? FindRiffChunk(stream, "data", rf64DataSize) : std::nullopt;
  if (!dataSize) return std::nullopt;

  // A file that was cut off, or written to a pipe, claims more than it holds.
  const std::int64_t frames = format->FramesIn(std::min(*dataSize, stream.Remaining()));
  // Must be taken before the skip below, while the stream is still at the first byte of the data.
  const auto dataStart = static_cast<std::int64_t>(stream.Tell());
  SkipRiffChunk(stream, *dataSize);
  return WaveLayout{*format, dataStart, frames, ReadFirstSampleLoop(stream, rf64DataSize)};
}

class WaveReader final : public SoundReader {
 public:
  // Reading the layout left the stream at some other chunk, so it has to be brought to the data
  // first.
  WaveReader(Stream& stream, const WaveLayout& layout) : stream_(stream), layout_(layout) { Seek(0); }

  WaveFormat Format() const override {
    const WaveFormat& stored = layout_.format;
    return stored.IsFloat() ? WaveFormat{stored.channels, stored.rate, 16} : stored;
  }
  std::int64_t TotalFrames() const override { return layout_.frames; }
  std::optional<LoopArea> StoredLoopArea() const override { return layout_.loop; }

  std::span<const std::byte> Decode() override {
    const WaveFormat& stored = layout_.format;
    const std::int64_t wanted = std::min(framesLeft_, stored.FramesIn(piece_.size()));
    // Whole frames are asked for, and an incomplete frame at the end of a short read is dropped.
    const std::int64_t frames = stored.FramesIn(stream_.Read(std::span(piece_).first(stored.BytesOf(wanted))));
    // A short read ends the sound, although the layout promised more frames.
    framesLeft_ = frames < wanted ? 0 : framesLeft_ - frames;
    if (stored.IsFloat()) NarrowFloats(static_cast<std::size_t>(frames) * stored.channels);
    return std::span(piece_).first(Format().BytesOf(frames));
  }

  void Seek(std::int64_t frame) override {
    // A frame past the end becomes the end, where no frames are left and Decode gives an empty
    // piece.
    frame = std::min(frame, layout_.frames);
    framesLeft_ = layout_.frames - frame;
    stream_.Seek(layout_.dataStart + frame * layout_.format.BlockAlign());
  }

 private:
  // Works in place from front to back: sample i is read from byte 4i and written to byte 2i, which
  // never reaches a float that is still to be read.
  void NarrowFloats(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      StoreLittleEndian(&piece_[i * 2], FloatToSample16(LoadLittleEndian<float>(&piece_[i * 4])));
  }

  Stream& stream_;
  WaveLayout layout_;
  std::int64_t framesLeft_ = 0;
  std::array<std::byte, 32 * 1024> piece_;
};

}  // namespace

std::unique_ptr<SoundReader> OpenWaveReader(Stream& stream) {
  const auto layout = ReadLayout(stream);
  return layout ? std::unique_ptr<WaveReader>(new WaveReader(stream, *layout)) : nullptr;
}

}  // namespace varur
