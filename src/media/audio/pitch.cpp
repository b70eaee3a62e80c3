/*
 * Works on a float copy of the source, so the source stays as it was. Pitch is changed by
 * stretching the wave and then resampling it back to its old frame count, and only after that is
 * the length changed. The first step that fails ends the work and names itself in the result.
 */
#include "media/audio/pitch.h"

#include <cmath>

#include "media/audio/wave_data.h"
#include "media/base/numeric.h"

namespace varur {
namespace {

// False when there is no room for the result.
bool Stretch(Wave& wave, float rate) {
  const std::int64_t frames = DoubleToInt64(static_cast<double>(wave.Frames()) * rate);
  // TimeStretchWave needs another length, so a rate that leaves the frame count as it was is done
  // already.
  if (frames == wave.Frames()) return true;
  auto stretched = AllocateWave(wave.format, frames);
  if (!stretched) return false;
  TimeStretchWave(wave, *stretched);
  wave = std::move(*stretched);
  return true;
}

// With a rate of 1.5, 1000 frames are stretched to 1500 at the same pitch, and squeezing those
// back into 1000 raises each frequency by half.
bool ShiftPitch(Wave& wave, float rate) {
  const std::int64_t frames = wave.Frames();
  if (!Stretch(wave, rate)) return false;
  if (frames == wave.Frames()) return true;
  auto shifted = AllocateWave(wave.format, frames);
  if (!shifted || !ResampleWave(wave, *shifted)) return false;
  wave = std::move(*shifted);
  return true;
}

}  // namespace

std::expected<Wave, PitchFailure> ChangePitchAndLength(const Wave& source, std::optional<float> pitchRate,
                                                       std::optional<float> lengthRate) {
  auto wave = MakeFloatWave(source);
  if (!wave) return std::unexpected(PitchFailure::kFloatCopy);

  if (pitchRate) {
    // Stretching sounds right only up to twice the length, so a larger rise is made octave by octave.
    float rest = *pitchRate;
    // A rate of 5 makes two octave passes and leaves 1.25 for the last shift. Infinity would stay
    // infinite however often it is halved, so it must not enter the loop.
    for (; rest > 2 && std::isfinite(rest); rest /= 2) {
      if (!ShiftPitch(*wave, 2)) return std::unexpected(PitchFailure::kOctave);
    }
    if (!ShiftPitch(*wave, rest)) return std::unexpected(PitchFailure::kPitch);
  }
  if (lengthRate && !Stretch(*wave, *lengthRate)) return std::unexpected(PitchFailure::kLength);
  return std::move(*wave);
}

}  // namespace varur
