// What the samples of a PNG file mean. Both PNG decoders end here, so they cannot disagree.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "media/image/base_image.h"

namespace varur::png {

enum class ColorType : std::uint8_t { kGray = 0, kRgb = 2, kPalette = 3, kGrayAlpha = 4, kRgba = 6 };

struct Description {
  Size size;
  int bitDepth = 0;
  ColorType colorType{};
  std::optional<Palette> palette;
  int paletteLength = 0;
  bool paletteHasAlpha = false;
  std::optional<std::array<std::uint16_t, 3>> key;  // The transparent red, green and blue; a grey one thrice.

  int BitsPerPixel() const;
  std::size_t RowBytes() const { return (static_cast<std::size_t>(size.width) * BitsPerPixel() + 7) / 8; }

  // Take the contents of the PLTE and tRNS chunks, in that order.
  bool SetPalette(std::span<const std::byte> colors);
  void SetPaletteAlpha(std::span<const std::byte> alphas);
};

// Checks the description, and that a file of this length can hold such an image at all.
std::optional<BaseImage> AllocImage(const Description& description, std::size_t fileSize);

// From one unfiltered row of the file into a row of the image.
void ConvertRow(const Description& description, const std::byte* samples, std::byte* pixels);

inline constexpr std::size_t kSignatureSize = 8;
bool HasSignature(std::span<const std::byte> file);

}  // namespace varur::png
