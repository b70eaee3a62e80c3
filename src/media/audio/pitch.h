// Changes a wave's pitch and length, each without the other.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "media/audio/wave_format.h"

namespace varur {

// Both fit the source into the destination, which must have the same format and another length. They work on mono and
// stereo waves; with more channels the first gives silence and the second writes nothing.
//
// Keeps the waveform, and so changes the pitch.
bool ResampleWave(const Wave& source, Wave& destination);
// Keeps the pitch, by dropping or repeating whole periods. Writes nothing for 24-bit and 32-bit integer samples.
bool TimeStretchWave(const Wave& source, Wave& destination);

// Entry n is trunc(sin(2 pi n / 65536) x 16384), in double precision, so that every machine builds the same table.
std::span<const std::int16_t, 65536> SoundSineTable();

// The step that failed, by the number that the log gives it.
enum class PitchFailure { kFloatCopy = 1, kOctave = 2, kPitch = 3, kLength = 4, kFileImage = 6, kLoad = 7 };

// The rates multiply the frequencies and the length. The result has float samples.
std::expected<Wave, PitchFailure> ChangePitchAndLength(const Wave& source, std::optional<float> pitchRate,
                                                       std::optional<float> lengthRate);

}  // namespace varur
