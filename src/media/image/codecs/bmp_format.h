// What the reader and the writer of Windows bitmaps agree on.
#pragma once

#include <cstdint>
#include <string_view>

#include "media/base/bytes.h"
#include "media/base/geometry.h"

namespace varur::bmp {

inline constexpr std::string_view kMagic = "BM";
inline constexpr std::uint32_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kInfoHeaderSize = 40;

enum class Compression : std::uint32_t { kNone, kRle8, kRle4, kBitFields };

// Rows are padded to four bytes.
constexpr std::uint64_t RowSize(std::uint64_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

// A positive height means that the rows run bottom-up.
inline void WriteInfoHeader(ByteWriter& writer, Size size, int bitCount, Compression compression) {
  writer.Write<std::uint32_t>(kInfoHeaderSize);
  writer.Write<std::int32_t>(size.width);
  writer.Write<std::int32_t>(size.height);
  writer.Write<std::uint16_t>(1);  // Planes.
  writer.Write<std::uint16_t>(bitCount);
  writer.Write<std::uint32_t>(std::to_underlying(compression));
  writer.Pad(20);  // The data size, resolutions and colour counts are all optional.
}

}  // namespace varur::bmp
