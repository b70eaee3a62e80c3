// Single samples of the widths that sounds come in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "media/base/bytes.h"

namespace varur {

// On the 16-bit scale. A wider sample loses its lower bytes.
template <int kBits>
int LoadSample(const std::byte* sample) {
  if constexpr (kBits == 8) {
    return std::to_integer<int>(*sample) * 257 - 32768;
  } else {
    return LoadLittleEndian<std::int16_t>(sample + kBits / 8 - 2);
  }
}

// Float samples come from files, so they may be anything.
inline float FiniteSample(float sample) { return std::isnan(sample) ? 0.0f : std::clamp(sample, -2.0f, 2.0f); }

inline std::int16_t FloatToSample16(float sample) {
  return static_cast<std::int16_t>(std::clamp(FiniteSample(sample) * 32768.0f, -32768.0f, 32767.0f));
}

inline std::uint8_t FloatToSample8(float sample) {
  return static_cast<std::uint8_t>(std::clamp(FiniteSample(sample) * 128.0f + 127.0f, 0.0f, 255.0f));
}

}  // namespace varur
