/*
 * Decodes Opus from an Ogg stream into 16-bit samples at 48000 Hz through opusfile, which reaches
 * the Stream by callbacks. Opening adds up the leading links of a chain that have the first link's
 * channel count. Decoding then hands out pieces of one buffer, put in WAVE order for surround,
 * until the end, an error or a link past the counted ones. That end holds until a seek succeeds.
 */
#include <opusfile.h>

#include <algorithm>
#include <array>

#include "media/audio/decoders/ogg_callbacks.h"
#include "media/audio/decoders/ogg_channels.h"
#include "media/audio/decoders/readers.h"

namespace varur {
namespace {

constexpr int kOpusRate = 48000;
// Its channels lie in the order of Vorbis; the other mappings have at most two, or name no places.
constexpr int kSurroundMapping = 1;

using OpusFile = std::unique_ptr<OggOpusFile, decltype(&op_free)>;

int ReadCallback(void* stream, unsigned char* destination, int count) {
  return static_cast<int>(CallbackStream(stream).Read(destination, 1, count));
}

class OpusReader final : public SoundReader {
 public:
  explicit OpusReader(OpusFile file) : file_(std::move(file)), format_{ChannelsOfLink(0), kOpusRate} {
    // A chained file ends where its format changes.
    for (int link = 0; link < op_link_count(file_.get()) && ChannelsOfLink(link) == format_.channels; ++link) {
      // A failed total is negative and adds nothing, and the sum cannot pass kLongestSound.
      totalFrames_ += std::clamp<std::int64_t>(op_pcm_total(file_.get(), link), 0, kLongestSound - totalFrames_);
      lastLink_ = link;
    }
  }

  WaveFormat Format() const override { return format_; }
  std::int64_t TotalFrames() const override { return totalFrames_; }

  std::span<const std::byte> Decode() override {
    int link = 0;
    int frames = 0;
    // A lost or damaged page leaves a gap, and the sound goes on after it.
    do {
      // The size counts the samples of all channels together, so stereo gets at most 1024 frames
      // from a call.
      frames = ended_ ? 0 : op_read(file_.get(), piece_.data(), std::size(piece_), &link);
    } while (frames == OP_HOLE);
    ended_ = frames <= 0 || link > lastLink_;
    if (ended_) return {};
    const auto samples = std::span(piece_).first(static_cast<std::size_t>(frames) * format_.channels);
    if (op_head(file_.get(), link)->mapping_family == kSurroundMapping)
      OggToWaveChannelOrder(samples, format_.channels);
    return std::as_bytes(samples);
  }

  // Reaching the end or failing both leave the reader ended, so Decode then gives an empty piece.
  void Seek(std::int64_t frame) override { ended_ = frame >= totalFrames_ || op_pcm_seek(file_.get(), frame) != 0; }

 private:
  int ChannelsOfLink(int link) const { return op_head(file_.get(), link)->channel_count; }

  // Stands before format_, whose initializer already asks this file for its channels.
  OpusFile file_;
  WaveFormat format_;
  int lastLink_ = 0;
  std::int64_t totalFrames_ = 0;
  bool ended_ = false;
  std::array<opus_int16, 2048> piece_;
};

}  // namespace

std::unique_ptr<SoundReader> OpenOpusReader(Stream& stream) {
  // With no close callback, freeing the file leaves the caller's stream open.
  const OpusFileCallbacks callbacks = {ReadCallback, SeekCallback<opus_int64>, TellCallback<opus_int64>, nullptr};
  OpusFile file(op_open_callbacks(&stream, &callbacks, nullptr, 0, nullptr), op_free);
  return file ? std::unique_ptr<OpusReader>(new OpusReader(std::move(file))) : nullptr;
}

}  // namespace varur
