// A video frame as a plane of luma and one of U, V pairs, which a shader or ConvertToXrgb turns into colours.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "media/image/base_image.h"

namespace varur {

struct YuvPlanes {
  // Keeps the memory while the sizes stay. False when it runs out or a size is empty.
  [[nodiscard]] bool Resize(Size lumaSize, Size chromaSize);

  BaseImage luma;    // Rows are not padded.
  BaseImage chroma;  // Of the luma's size, or a whole fraction of it either way.
};

// One plane of a decoder's picture.
struct PlaneView {
  const std::byte* Row(int y) const { return topRow + y * pitch; }

  const std::byte* topRow = nullptr;
  std::ptrdiff_t pitch = 0;
  Size size;
};

struct PlanarPicture {
  PlaneView y, u, v;
};

[[nodiscard]] bool CopyPicture(const PlanarPicture& picture, YuvPlanes& planes);

// Finds the planes of an IYUV sample, whose padding only its length betrays. Nothing when it is too short.
std::optional<PlanarPicture> LocateIyuvPlanes(std::span<const std::byte> sample, Size size);

// Limited-range BT.601, into a 32-bit image of the luma's size.
void ConvertToXrgb(const YuvPlanes& planes, BaseImage& image);

}  // namespace varur
