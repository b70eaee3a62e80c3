/*
 * Turns volumes, pans and 3D positions into what the outputs need. PlaceEmitter gives a gain and a
 * pan for an emitter as heard by one fixed listener, and Levels3D merges these with the sound's
 * own two levels and pan. From there DeviceLevels gives a level and a pan, while MixerGains gives
 * one linear factor for each side.
 */
#include "media/audio/levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "media/base/numeric.h"

namespace varur {
namespace {

// Added to a clamped level, it makes silence 0, so that a pan can scale the level by multiplying.
constexpr int kLevelRange = -kSilentLevel;
// Any more would only be taken back by the limiter, and could overflow the mixer's sums on the way there.
constexpr int kLoudestLevel = 9000;
constexpr float kWidestPan3D = 0.8f;

// Sounds inside the inner cone are heard in full, and those outside the outer one are muffled.
struct SoundListener {
  VectorF position = {0, 0, 0};
  VectorF front = {0, 0, 1};
  VectorF right = {1, 0, 0};
  float innerAngle = 2.6179941f;
  float outerAngle = 5.7595868f;
  float innerVolume = 1.0f;
  float outerVolume = 0.75f;
};
constexpr SoundListener kListener;

// A level of -2000 is -20 dB, which gives a gain of 0.1.
float LevelToGain(int level) { return PowFloat(10.0f, static_cast<float>(level) / 100.0f / 20.0f); }
int GainToLevel(float gain) { return TruncateToInt(20.0 * std::log10(double{gain}) * 100.0); }
int ClampLevel(int level) { return std::clamp(level, kSilentLevel, 0); }

float ConeVolume(VectorF direction) {
  // Doubled because the cones are measured across their full width. Straight to the side this is
  // 3.14, a sixth of the way between the cones, and the volume about 0.96. The clamp keeps
  // rounding errors out of the arc cosine.
  const float angle = 2 * ArcCosFloat(std::clamp(Dot(kListener.front, direction), -1.0f, 1.0f));
  const float outward = (angle - kListener.innerAngle) / (kListener.outerAngle - kListener.innerAngle);
  return kListener.innerVolume + std::clamp(outward, 0.0f, 1.0f) * (kListener.outerVolume - kListener.innerVolume);
}

// Lowers one side by the pan, then says the two sides as the louder one's level and a pan.
LevelAndPan CombineSides(int leftLevel, int rightLevel, int pan) {
  const int left = (ClampLevel(leftLevel) + kLevelRange) * (kFullPan - std::max(pan, 0)) / kFullPan;
  const int right = (ClampLevel(rightLevel) + kLevelRange) * (kFullPan + std::min(pan, 0)) / kFullPan;
  if (left == right) return {left - kLevelRange, 0};

  const auto [quieter, louder] = std::minmax(left, right);
  // Unequal sides are never both 0, so the louder one can divide. If the quieter has half its
  // value, the pan is half of kFullPan towards the louder.
  const int share = TruncateToInt(float{kFullPan} / static_cast<float>(louder) * static_cast<float>(quieter));
  return {louder - kLevelRange, left < right ? kFullPan - share : share - kFullPan};
}

// Needs an emitter. Its pan scales the linear gains, while the sound's own pan is applied
// afterwards to the levels.
LevelAndPan Levels3D(const SoundSettings& settings) {
  const auto [gain, pan] = PlaceEmitter(*settings.emitter);
  const float left = LevelToGain(settings.levels[0]) * (1 - std::max(pan, 0.0f));
  const float right = LevelToGain(settings.levels[1]) * (1 + std::min(pan, 0.0f));
  return CombineSides(GainToLevel(left * gain), GainToLevel(right * gain), settings.pan);
}

}  // namespace

int VolumeToLevel(int volume, bool olderCurve) {
  if (volume <= 0) return kSilentLevel;
  const double decibelsPerDecade = olderCurve ? 10 : 50;
  // A volume of 128 gives about -1496, or about -299 on the older curve. Zero was taken out above
  // because it has no logarithm.
  return std::max(TruncateToInt(std::log10(volume / 255.0) * decibelsPerDecade * 100), kSilentLevel);
}

Placement PlaceEmitter(const SoundEmitter& emitter) {
  const VectorF offset = emitter.position - kListener.position;
  // An emitter exactly at the listener would otherwise divide by zero. Its direction stays zero,
  // so it is heard as from the side, without pan.
  const float distance = std::max(VectorLengthF(offset), 1e-13f);
  const VectorF direction = offset / distance;
  // Falls in a straight line: half the radius gives half the gain. A radius of 0 is silent and
  // never divides.
  const float distanceGain = distance > emitter.radius ? 0 : 1 - distance / emitter.radius;
  return {ConeVolume(direction) * distanceGain,
          std::clamp(Dot(kListener.right, direction), -kWidestPan3D, kWidestPan3D)};
}

LevelAndPan DeviceLevels(const SoundSettings& settings, int channels) {
  const int level = settings.levels[0];
  // With more than two channels the emitter plays no part, and the pan is passed on as it is.
  if (channels > 2) return {ClampLevel(level), settings.pan};
  return settings.emitter ? Levels3D(settings) : CombineSides(level, level, settings.pan);
}

StereoGain MixerGains(const SoundSettings& settings) {
  const auto [level, pan] = settings.emitter ? Levels3D(settings) : LevelAndPan{settings.levels[0], settings.pan};
  const float gain = level <= kSilentLevel ? 0 : LevelToGain(std::min(level, kLoudestLevel));
  // Short of kFullPan, each 100 of pan takes 1 dB off the far side, so 600 leaves it about half. A
  // full pan silences it entirely.
  const float panFactor = std::abs(pan) >= kFullPan ? 1 : 1 - LevelToGain(-std::abs(pan));
  const float farSide = gain * (1 - panFactor);
  return pan > 0 ? StereoGain{farSide, gain} : StereoGain{gain, farSide};
}

}  // namespace varur
