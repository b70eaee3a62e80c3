// Video frames in YUV layouts, turned into pixels or split into planes.
#pragma once

#include <cstddef>
#include <span>

#include "media/base/geometry.h"
#include "media/image/pixel_convert.h"

namespace varur {

// Rows and planes follow each other without padding.
enum class YuvLayout {
  kNv12,  // The Y plane, then a U, V pair for each 2 x 2 pixels.
  kNv11,  // The Y plane, then a U, V pair for each 4 x 1 pixels.
  kYv12,  // The Y plane, then V and U planes of half the width and height.
  kYuy2,  // Y0 U Y1 V
  kUyvy,  // U Y0 V Y1
  kYvyu,  // Y0 V Y1 U
};

// The pixels that share one U and one V.
Size YuvChromaGroup(YuvLayout layout);

// The bytes of a whole frame, and of the chroma plane that `SplitYuvPlanes` makes of it.
std::size_t YuvFrameSize(YuvLayout layout, Size size);
std::size_t YuvChromaSize(YuvLayout layout, Size size);

// Full-range BT.601 into 32-bit XRGB rows of at least `size`. Pixels at the right and bottom edges that do not fill a
// chroma group are not written. Fails when the frame is too short.
bool YuvFrameToXrgb(YuvLayout layout, std::span<const std::byte> frame, Size size, const TargetPixels& target);

// Gives a plane of width x height luma bytes and one of U, V pairs. Fails when a buffer is too short.
bool SplitYuvPlanes(YuvLayout layout, std::span<const std::byte> frame, Size size, std::span<std::byte> luma,
                    std::span<std::byte> chroma);

}  // namespace varur
