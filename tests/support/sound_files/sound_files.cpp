/*
 * Builds WAVE and Ogg Vorbis files in memory and measures the pitch and loudness of samples. WAVE
 * files are nested chunks: RiffChunk frames each piece, and WaveFileOf wraps the finished pieces
 * in an outer chunk. Vorbis goes through an encoder object that takes the headers first, then the
 * samples in blocks, then an empty block as the end. The measurements work on short stretches and
 * report the median of them.
 */
#include "support/sound_files/sound_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "media/base/bytes.h"

namespace test {
namespace {

using varur::ByteWriter;

// With an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3. No values
// give 0, which is what the measurements return for silence.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  return values[values.size() / 2];
}

// Holds the chain of libvorbis and libogg states for one stream. WriteHeaders must come before the
// first Write, and an empty Write before Release, or the last samples are missing.
class VorbisEncoder {
 public:
  VorbisEncoder(int rate, int channels, int serialNumber) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, channels, rate, 0.5f) != 0) throw std::runtime_error("Vorbis lacks that format");
    vorbis_analysis_init(&state_, &info_);
    vorbis_block_init(&state_, &block_);
    ogg_stream_init(&stream_, serialNumber);
  }
  ~VorbisEncoder() {
    // Torn down in the reverse order of the setup, since the block refers to the analysis state
    // and that state to the info.
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&state_);
    vorbis_info_clear(&info_);
  }

  void WriteHeaders(const std::vector<std::string>& comments) {
    vorbis_comment list;
    vorbis_comment_init(&list);
    for (const std::string& comment : comments) vorbis_comment_add(&list, comment.c_str());
    ogg_packet headers[3];
    vorbis_analysis_headerout(&state_, &list, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) ogg_stream_packetin(&stream_, &header);
    vorbis_comment_clear(&list);
    // Flushing forces out pages that are not full, because Ogg Vorbis wants the audio to begin on
    // a fresh page after the headers.
    WritePages(ogg_stream_flush);
  }

  // No samples end the stream.
  void Write(std::span<const std::int16_t> samples) {
    const int frames = static_cast<int>(samples.size()) / info_.channels;
    float** const planes = vorbis_analysis_buffer(&state_, frames);
    // Interleaved samples are dealt out to one plane per channel: in stereo, sample 5 becomes
    // frame 2 of plane 1.
    for (int i = 0; i < std::ssize(samples); ++i)
      planes[i % info_.channels][i / info_.channels] = samples[i] / 32768.0f;
    // For libvorbis a count of 0 marks the end of the stream, which lets it release the blocks it
    // still holds back.
    vorbis_analysis_wrote(&state_, frames);
    while (vorbis_analysis_blockout(&state_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      for (ogg_packet packet; vorbis_bitrate_flushpacket(&state_, &packet);) ogg_stream_packetin(&stream_, &packet);
    }
    // Only full pages come out here, until the packet that ends the stream makes libogg give up
    // the rest.
    WritePages(ogg_stream_pageout);
  }

  FileBytes Release() { return file_.Release(); }

 private:
  void WritePages(int (*take)(ogg_stream_state*, ogg_page*)) {
    for (ogg_page page; take(&stream_, &page);) {
      // The page points into memory of the stream that the next call may reuse, so its bytes are
      // copied at once.
      file_.Append(std::as_bytes(std::span(page.header, page.header_len)));
      file_.Append(std::as_bytes(std::span(page.body, page.body_len)));
    }
  }

  vorbis_info info_;
  vorbis_dsp_state state_;
  vorbis_block block_;
  ogg_stream_state stream_;
  ByteWriter file_;
};

}  // namespace

Samples Tone(double hertz, int frames, int rate, int amplitude) {
  Samples samples(frames);
  for (int i = 0; i < frames; ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate)));
  return samples;
}

FileBytes MakeWaveFile(std::span<const std::int16_t> samples, int rate, int channels) {
  return WaveFileOf({FormatChunk(1, channels, rate, 16), RiffChunk("data", std::as_bytes(samples))});
}

FileBytes EncodeVorbis(std::span<const std::int16_t> samples, int rate, int channels,
                       const std::vector<std::string>& comments, int serialNumber) {
  VorbisEncoder encoder(rate, channels, serialNumber);
  encoder.WriteHeaders(comments);
  while (!samples.empty()) {
    // A block is at most 4096 whole frames, so a frame is not torn between two calls.
    const std::size_t count = std::min<std::size_t>(samples.size(), 4096 * channels);
    encoder.Write(samples.first(count));
    samples = samples.subspan(count);
  }
  encoder.Write({});
  return encoder.Release();
}

FileBytes RiffChunk(std::string_view tag, std::span<const std::byte> body) {
  ByteWriter chunk;
  chunk.Append(tag);
  // The size leaves out the padding byte: a body of 3 bytes is recorded as 3 but fills 4, which
  // keeps the next chunk at an even offset.
  chunk.Write<std::uint32_t>(body.size());
  chunk.Append(body);
  chunk.Pad(body.size() % 2);
  return chunk.Release();
}

FileBytes FormatChunk(int formatTag, int channels, int rate, int bits) {
  ByteWriter body;
  body.Write<std::uint16_t>(formatTag);
  body.Write<std::uint16_t>(channels);
  body.Write<std::uint32_t>(rate);
  // Bytes per second, then bytes per frame: 44100 Hz in 16-bit stereo gives 176400 and 4. The
  // 64-bit product keeps high rates from overflowing before the division.
  body.Write<std::uint32_t>(std::int64_t{rate} * channels * bits / 8);
  body.Write<std::uint16_t>(channels * bits / 8);
  body.Write<std::uint16_t>(bits);
  return RiffChunk("fmt ", body.Bytes());
}

FileBytes SampleLoopChunk(std::uint32_t start, std::uint32_t end) {
  ByteWriter body;
  // 36 bytes of header and one loop record of 24. The record's start and end lie 8 and 12 bytes
  // into it, hence 44 and 48.
  body.Pad(60);
  body.Patch<std::uint32_t>(28, 1);  // The number of loops.
  body.Patch<std::uint32_t>(44, start);
  body.Patch<std::uint32_t>(48, end);
  return RiffChunk("smpl", body.Bytes());
}

FileBytes WaveFileOf(const std::vector<FileBytes>& chunks, std::string_view tag) {
  ByteWriter body;
  body.Append("WAVE");
  for (const FileBytes& chunk : chunks) body.Append(chunk);
  return RiffChunk(tag, body.Bytes());
}

double MeasurePitch(std::span<const std::int16_t> samples, int rate) {
  std::vector<double> pitches;
  double lastRise = -1;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] >= 0 || samples[i] < 0) continue;
    // The crossing is placed between the two samples by a straight line: from -100 at 4 to 300 at
    // 5 it lies at 5 - 300/400 = 4.25. Whole positions would make the pitch of high tones coarse.
    const double rise = static_cast<double>(i) - static_cast<double>(samples[i]) / (samples[i] - samples[i - 1]);
    if (lastRise >= 0) pitches.push_back(rate / (rise - lastRise));
    lastRise = rise;
  }
  return Median(pitches);
}

double MeasureAmplitude(std::span<const std::int16_t> samples) {
  constexpr std::size_t kStretch = 512;
  std::vector<double> peaks;
  // A stretch must hold a full cycle to show both peaks, which at 44100 Hz means tones above about
  // 86 Hz. A remainder shorter than a stretch is ignored.
  for (; samples.size() >= kStretch; samples = samples.subspan(kStretch)) {
    const auto [lowest, highest] = std::ranges::minmax(samples.first(kStretch));
    // Half the distance between the extremes does not change with a constant offset. Flat
    // stretches are left out, so silence around the tone does not pull the median down.
    if (highest != lowest) peaks.push_back((highest - lowest) / 2.0);
  }
  return Median(peaks);
}

}  // namespace test
