// Loads and stores of single pixels, shared by the blits and the image operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "media/base/bytes.h"
#include "media/image/color_format.h"

namespace varur {

template <int kBytes>
std::uint32_t LoadPixel(const std::byte* pixel) {
  if constexpr (kBytes == 1) return LoadLittleEndian<std::uint8_t>(pixel);
  if constexpr (kBytes == 2) return LoadLittleEndian<std::uint16_t>(pixel);
  if constexpr (kBytes == 3) return LoadPixel<2>(pixel) | LoadPixel<1>(pixel + 2) << 16;
  return LoadLittleEndian<std::uint32_t>(pixel);
}

template <int kBytes>
void StorePixel(std::byte* pixel, std::uint32_t value) {
  std::memcpy(pixel, &value, kBytes);
}

// Calls `action` with the size as a constant, so that its loop is compiled once for each. Does nothing for pixels of
// more than four bytes.
template <typename Action>
void WithPixelSize(int bytes, Action action) {
  switch (bytes) {
    case 1: return action(std::integral_constant<int, 1>());
    case 2: return action(std::integral_constant<int, 2>());
    case 3: return action(std::integral_constant<int, 3>());
    case 4: return action(std::integral_constant<int, 4>());
  }
}

inline std::uint32_t LoadPixel(const std::byte* pixel, int bytes) {
  std::uint32_t value = 0;
  WithPixelSize(bytes, [&](auto size) { value = LoadPixel<size>(pixel); });
  return value;
}

inline void StorePixel(std::byte* pixel, int bytes, std::uint32_t value) {
  WithPixelSize(bytes, [&](auto size) { StorePixel<size>(pixel, value); });
}

// One channel of a pixel of a channel format, with 1 as full intensity. Only floats can go beyond 0 to 1.
float LoadChannel(const ColorFormat& format, const std::byte* pixel, int channel);
void StoreChannel(const ColorFormat& format, std::byte* pixel, int channel, float value);

// The same on the scale of 0 to 255, truncated and not clamped. A 16-bit integer gives its high byte.
int LoadChannelAsByte(const ColorFormat& format, const std::byte* pixel, int channel);

// A pixel of any uncompressed format. Channels that the format lacks are 0.
Rgba LoadColor(const ColorFormat& format, const std::byte* pixel);

}  // namespace varur
