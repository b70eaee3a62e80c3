// Makes waves in memory, converts their samples and wraps them as files.
#pragma once

#include <cstdint>
#include <optional>

#include "media/audio/wave_format.h"

namespace varur {

// Silent. Nothing for an invalid format or length, or when memory runs out.
std::optional<Wave> AllocateWave(const WaveFormat& format, std::int64_t frames);

constexpr WaveFormat AsFloatFormat(const WaveFormat& format) {
  return {format.channels, format.rate, 32, SampleKind::kFloat};
}

// Each needs the same length and channels on both sides, and the kinds of sample that its name says.
bool CopyWave(const Wave& source, Wave& destination);
bool ConvertWaveIntToFloat(const Wave& source, Wave& destination);
bool ConvertWaveFloatToInt(const Wave& source, Wave& destination);

std::optional<Wave> MakeFloatWave(const Wave& source);

// Logs its failure.
std::optional<Buffer> MakeWaveFileImage(const Wave& wave);

}  // namespace varur
