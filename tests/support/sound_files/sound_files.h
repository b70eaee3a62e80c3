// Makes sounds and sound files for tests, and measures what is played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test {

using Samples = std::vector<std::int16_t>;
using FileBytes = std::vector<std::byte>;

// A mono sine.
Samples Tone(double hertz, int frames, int rate, int amplitude = 10000);

// Samples of several channels are interleaved.
FileBytes MakeWaveFile(std::span<const std::int16_t> samples, int rate, int channels = 1);
FileBytes EncodeVorbis(std::span<const std::int16_t> samples, int rate, int channels = 1,
                       const std::vector<std::string>& comments = {}, int serialNumber = 1);

// The pieces of a WAVE file, for unusual ones.
FileBytes RiffChunk(std::string_view tag, std::span<const std::byte> body);
FileBytes FormatChunk(int formatTag, int channels, int rate, int bits);
FileBytes SampleLoopChunk(std::uint32_t start, std::uint32_t end);
FileBytes WaveFileOf(const std::vector<FileBytes>& chunks, std::string_view tag = "RIFF");

// Of a single tone. Both take the median over short stretches, so a gap or a click does not count.
double MeasurePitch(std::span<const std::int16_t> samples, int rate);
double MeasureAmplitude(std::span<const std::int16_t> samples);

}  // namespace test
