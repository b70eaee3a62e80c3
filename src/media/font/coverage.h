// Brings a glyph from any source format to one byte per pixel that says how much of the pixel is covered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/base/tracked.h"
#include "media/font/glyph.h"

namespace varur {

struct BytePlane {
  // All zero. The memory is reused.
  void Reset(Size newSize) {
    size = newSize;
    bytes.assign(static_cast<std::size_t>(size.width) * size.height, 0);
  }
  std::uint8_t* Row(int y) { return bytes.data() + y * size.width; }
  const std::uint8_t* Row(int y) const { return bytes.data() + y * size.width; }

  Size size;
  TrackedVector<std::uint8_t> bytes{TrackedAllocator<std::uint8_t>()};
};

// The value of a fully covered pixel.
enum class FullCoverage { k1 = 1, k16 = 16, k64 = 64, k255 = 255 };

struct Coverage : BytePlane {
  FullCoverage full = FullCoverage::k1;
};

// Memory caches keep 16 levels, and textures as many as the source has.
enum class Shading { kCoarse, kFine };

// The source's metrics in the font's own pixels.
Glyph MeasureGlyph(const SourceGlyph& source);

// Reads the top-left `size` of the measured glyph. Two-level sources stay so, unless they are sampled down.
void ReadCoverage(const SourceGlyph& source, Size size, Shading shading, Coverage& coverage);

}  // namespace varur
