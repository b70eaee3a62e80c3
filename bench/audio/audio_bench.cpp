/*
 * Times the mixing of 32 voices against the length of one device period, and Vorbis decoding
 * through SoundConverter against vorbisfile. Every case draws on the same generated stereo, built
 * on first use, and both decoders read the same encoded bytes. The comparisons at the end are
 * registered before main runs, and the harness calls the bodies later.
 */
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <array>
#include <cstdio>
#include <random>

#include "harness/compare.h"
#include "media/audio/mixer.h"
#include "media/audio/sound_converter.h"
#include "media/io/memory_stream.h"
#include "support/sound_files/sound_files.h"

namespace {

using namespace varur;

constexpr int kRate = 44100;

// Four seconds of a tone in noise, in stereo.
const test::Samples& Music() {
  static const test::Samples music = [] {
    // The count is in samples of either channel: 8 * 44,100 = 352,800 samples make 176,400 stereo
    // frames, which last 4 s.
    test::Samples samples = test::Tone(220, 8 * kRate, kRate);
    // The default seed gives the same noise in every run, so results stay comparable.
    std::minstd_rand random;
    for (std::int16_t& sample : samples) sample += static_cast<std::int16_t>(random() % 2000);
    return samples;
  }();
  return music;
}

// One device period of 10 ms.
void MixVoices(benchmark::State& state) {
  std::array<float, 2 * 480> output;
  Mixer mixer;
  const auto wave = std::make_shared<Wave>(WaveFormat{2, kRate});
  if (!mixer.Connect({2, 48000, 32, true}, 480) || !wave->data.Assign(std::as_bytes(std::span(Music()))))
    return state.SkipWithError("Out of memory");

  std::array<std::unique_ptr<SoundBuffer>, 32> voices;
  for (int start = 0; auto& voice : voices) {
    voice = mixer.CreateSoundBuffer(wave);
    // Voices start at 5,000, 10,000 and so on up to 160,000, so no two begin at the same place in
    // the wave.
    voice->SetPosition(start += 5000);
    voice->SetLevel(-1200);
    voice->Play(true);
  }
  for (auto _ : state) {
    mixer.MixSoundBuffers(std::as_writable_bytes(std::span(output)));
    benchmark::DoNotOptimize(output);
  }
}

// Not const, because fmemopen takes a pointer to writable memory.
test::FileBytes& VorbisFile() {
  static test::FileBytes file = test::EncodeVorbis(Music(), kRate, 2);
  return file;
}

void DecodeWithConverter(benchmark::State& state) {
  const test::FileBytes& file = VorbisFile();
  std::array<std::byte, 4096> piece;
  for (auto _ : state) {
    // Opening is part of the timed work on both sides, so each iteration parses the Vorbis headers
    // again.
    auto converter = SoundConverter::Open(OpenMemoryStream(file)).value();
    while (converter.Run(piece) > 0) benchmark::DoNotOptimize(piece);
  }
}

void DecodeWithVorbisfile(benchmark::State& state) {
  test::FileBytes& file = VorbisFile();
  // ov_read is asked for signed 16-bit samples and stores them as shorts, hence the alignment.
  alignas(short) std::array<char, 4096> piece;
  for (auto _ : state) {
    OggVorbis_File vorbis;
    ov_open(fmemopen(file.data(), file.size(), "rb"), &vorbis, nullptr, 0);
    while (ov_read(&vorbis, piece.data(), piece.size(), 0, 2, 1, nullptr) > 0) benchmark::DoNotOptimize(piece);
    // ov_open hands the FILE over to vorbisfile, so this also closes the stream from fmemopen.
    ov_clear(&vorbis);
  }
}

const bench::Comparison kMix("audio/mix", MixVoices, "real time", std::chrono::milliseconds(10));
const bench::Comparison kVorbis("audio/vorbis", DecodeWithConverter, "vorbisfile", DecodeWithVorbisfile);

}  // namespace
