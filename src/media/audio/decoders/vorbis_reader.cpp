/*
 * Decodes Vorbis from an Ogg stream into 16-bit samples through vorbisfile, which reaches the
 * Stream by callbacks. Open must succeed before the other methods are used: it fixes the format,
 * adds up the leading links of the chain that share it and takes a loop area from the first link's
 * comments. Decode fills one buffer and puts its channels in WAVE order, and stops for good at the
 * end, an error or a link past the counted ones, until Seek moves back.
 */
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "media/audio/decoders/ogg_callbacks.h"
#include "media/audio/decoders/ogg_channels.h"
#include "media/audio/decoders/readers.h"

namespace varur {
namespace {

std::size_t ReadCallback(void* destination, std::size_t elementSize, std::size_t count, void* stream) {
  return CallbackStream(stream).Read(destination, elementSize, count);
}

// The number in the last comment with that prefix, or -1.
std::int64_t NumberInComments(const vorbis_comment& comments, std::string_view prefix) {
  std::int64_t number = -1;
  for (const char* comment : std::span(comments.user_comments, comments.comments)) {
    // The prefix is matched with its case. Text without digits after it reads as 0, not as -1.
    if (std::string_view(comment).starts_with(prefix)) number = std::strtoll(comment + prefix.size(), nullptr, 10);
  }
  return number;
}

// A start of 1000 with a length of 500 gives 1000 to 1500. A start alone loops to the end of the
// sound, and a length alone loops from 0.
std::optional<LoopArea> LoopAreaInComments(const vorbis_comment& comments, std::int64_t totalFrames) {
  const std::int64_t taggedStart = NumberInComments(comments, "LOOPSTART=");
  const std::int64_t length = NumberInComments(comments, "LOOPLENGTH=");
  if (taggedStart < 0 && length <= 0) return std::nullopt;

  const std::int64_t start = std::max<std::int64_t>(taggedStart, 0);
  if (length <= 0) return LoopArea{start, totalFrames};
  // The length is cut before the addition, so that a huge tag cannot overflow the sum.
  return LoopArea{start, start + std::min(length, std::numeric_limits<std::int64_t>::max() - start)};
}

class VorbisReader final : public SoundReader {
 public:
  ~VorbisReader() override {
    // After a failed open the library has already cleared file_ itself, so there is nothing left
    // to release.
    if (opened_) ov_clear(&file_);
  }

  bool Open(Stream& stream) {
    // The null is the close callback: ov_clear leaves the caller's stream open.
    const ov_callbacks callbacks = {ReadCallback, SeekCallback<ogg_int64_t>, nullptr, TellCallback<long>};
    opened_ = ov_open_callbacks(&stream, &file_, nullptr, 0, callbacks) == 0;
    if (!opened_) return false;

    format_ = FormatOfLink(0);
    // A chained file ends where its format changes.
    for (int link = 0; link < ov_streams(&file_) && FormatOfLink(link) == format_; ++link) {
      // A negative total, which is an error code, counts as nothing, and the sum stays within
      // kLongestSound.
      totalFrames_ += std::clamp<std::int64_t>(ov_pcm_total(&file_, link), 0, kLongestSound - totalFrames_);
      lastLink_ = link;
    }
    loop_ = LoopAreaInComments(*ov_comment(&file_, 0), totalFrames_);
    // Opening a chain or a movie leaves the library past a first sound that fills only one page.
    if (ov_streams(&file_) > 1 || ov_pcm_tell(&file_) != 0) Seek(0);
    return true;
  }

  WaveFormat Format() const override { return format_; }
  std::int64_t TotalFrames() const override { return totalFrames_; }
  std::optional<LoopArea> StoredLoopArea() const override { return loop_; }

  std::span<const std::byte> Decode() override {
    constexpr int kLittleEndian = 0, kSampleBytes = 2, kSigned = 1;
    while (!ended_) {
      int link = 0;
      const long bytes = ov_read(&file_, reinterpret_cast<char*>(piece_.data()), sizeof(piece_), kLittleEndian,
                                 kSampleBytes, kSigned, &link);
      // A gap in the data is no end: the next call goes on after it.
      if (bytes == OV_HOLE) continue;
      if (bytes > 0 && link <= lastLink_) {
        // The library counts in bytes: 4096 of them are 2048 samples, or 1024 frames of stereo.
        const auto samples = std::span(piece_).first(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
        OggToWaveChannelOrder(samples, format_.channels);
        return std::as_bytes(samples);
      }
      ended_ = true;
    }
    return {};
  }

  void Seek(std::int64_t frame) override {
    // Decoding from the start is slow, so it is tried just when the library's own seek has failed.
    ended_ = frame >= totalFrames_ || (ov_pcm_seek(&file_, frame) != 0 && !DecodeUpTo(frame));
  }

 private:
  // The library's own seek fails in a movie whose sound fills only one page.
  bool DecodeUpTo(std::int64_t frame) {
    if (ov_raw_seek(&file_, 0) != 0) return false;
    for (float** dropped = nullptr; frame > 0;) {
      // Asks for no more than is still missing, so that the count reaches exactly 0 at the wanted
      // frame. The counts are frames, whatever the number of channels.
      const long count =
          ov_read_float(&file_, &dropped, static_cast<int>(std::min<std::int64_t>(frame, 4096)), nullptr);
      if (count <= 0) return false;
      frame -= count;
    }
    return true;
  }

  WaveFormat FormatOfLink(int link) {
    const vorbis_info& info = *ov_info(&file_, link);
    return {info.channels, static_cast<int>(info.rate)};
  }

  OggVorbis_File file_{};
  bool opened_ = false;
  bool ended_ = false;
  WaveFormat format_;
  int lastLink_ = 0;
  std::int64_t totalFrames_ = 0;
  std::optional<LoopArea> loop_;
  std::array<std::int16_t, 2048> piece_;
};

}  // namespace

std::unique_ptr<SoundReader> OpenVorbisReader(Stream& stream) {
  auto reader = std::unique_ptr<VorbisReader>(new VorbisReader());
  return reader->Open(stream) ? std::move(reader) : nullptr;
}

}  // namespace varur
