/*
 * Translates between the format numbers that a DDS header can hold and colour formats. Both
 * directions scan one constant table from the top, so a row added there serves reading and writing
 * alike.
 */
#include "media/image/codecs/dds_format.h"

namespace varur::dds {
namespace {

struct NumberedFormat {
  std::uint32_t number;
  ColorFormat format;
};

constexpr NumberedFormat kDdsFormatTable[] = {
    {20, kFormatRGB24},
    {21, kFormatARGB32},
    {22, kFormatXRGB32},
    {23, kFormatR5G6B5},
    {24, kFormatX1R5G5B5},
    {25, kFormatA1R5G5B5},
    {26, kFormatA4R4G4B4},
    {27, PackedFormat(8, 0xE0, 0x1C, 0x03)},
    {29, PackedFormat(16, 0xE0, 0x1C, 0x03, 0xFF00)},
    {30, kFormatX4R4G4B4},
    {31, PackedFormat(32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000)},
    {32, kFormatABGR32},
    {33, kFormatXBGR32},
    {34, IntegerChannelFormat(2, 16)},
    {35, PackedFormat(32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000)},
    {36, IntegerChannelFormat(4, 16)},
    {81, IntegerChannelFormat(1, 16)},
    {111, FloatChannelFormat(1, 16)},
    {112, FloatChannelFormat(2, 16)},
    {113, FloatChannelFormat(4, 16)},
    {114, FloatChannelFormat(1, 32)},
    {115, FloatChannelFormat(2, 32)},
    {116, FloatChannelFormat(4, 32)},
};

}  // namespace

// A number without a row, such as 28, gives nothing, and the DDS loader then tries the same value
// as a four-character code.
std::optional<ColorFormat> FormatOfNumber(std::uint32_t number) {
  for (const NumberedFormat& row : kDdsFormatTable)
    if (row.number == number) return row.format;
  return std::nullopt;
}

// Formats are compared with HasLayoutOf, and the first match wins, so the order of rows matters if
// two share a layout.
std::optional<std::uint32_t> NumberOfFormat(const ColorFormat& format) {
  for (const NumberedFormat& row : kDdsFormatTable)
    if (row.format.HasLayoutOf(format)) return row.number;
  return std::nullopt;
}

}  // namespace varur::dds
