// Single colours, and the colour code that drawing calls take.
#pragma once

#include <bit>
#include <cstdint>

namespace varur {

// Lies in memory like a 32-bit ARGB pixel or a palette entry.
struct ColorU8 {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t alpha = 0;

  static constexpr ColorU8 FromArgb(std::uint32_t argb) { return std::bit_cast<ColorU8>(argb); }
  constexpr std::uint32_t Argb() const { return std::bit_cast<std::uint32_t>(*this); }

  friend constexpr bool operator==(ColorU8, ColorU8) = default;
};

// Each value is cut to its low 8 bits.
constexpr ColorU8 MakeColorU8(int red, int green, int blue, int alpha) {
  return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(red),
          static_cast<std::uint8_t>(alpha)};
}

// Channels from 0 to 255. Only a float pixel outside 0 to 1 reads as something beyond.
struct Rgba {
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 0;

  friend constexpr bool operator==(Rgba, Rgba) = default;
};

constexpr Rgba RgbaFromArgb(std::uint32_t argb) {
  const ColorU8 color = ColorU8::FromArgb(argb);
  return {color.red, color.green, color.blue, color.alpha};
}

// Channels from 0 to 1.
struct ColorF {
  float red = 0;
  float green = 0;
  float blue = 0;
  float alpha = 0;

  friend constexpr bool operator==(ColorF, ColorF) = default;
};

constexpr ColorF ToColorF(Rgba color) {
  const auto scale = [](int channel) { return static_cast<float>(channel) / 255; };
  return {scale(color.red), scale(color.green), scale(color.blue), scale(color.alpha)};
}

// 0xFFRRGGBB in hardware drawing, a pixel of the screen in software drawing.
using ColorCode = std::uint32_t;

enum class ScreenColorLayout { kHardware, kSoftware16, kSoftware32 };

// The graphics module reports here how it draws. Codes made earlier keep the layout that they were made in.
void SetScreenColorLayout(ScreenColorLayout layout);

ColorCode MakeScreenColorCode(int red, int green, int blue);

// The result's alpha is 0.
Rgba SplitScreenColorCode(ColorCode code);

}  // namespace varur
