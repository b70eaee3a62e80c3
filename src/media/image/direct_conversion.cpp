// Plain conversions between the common layouts, each compiled into a few shifts and masks.
#include <algorithm>
#include <array>

#include "media/image/conversion.h"

namespace varur {
namespace {

constexpr ColorFormat kOneByte = IntegerChannelFormat(1, 8);
constexpr ColorFormat kTwoBytes = IntegerChannelFormat(2, 8);
// Fills for the bits above the colour channels of 32-bit, 1-5-5-5 and 4-4-4-4 targets. Where those
// bits are alpha, setting them makes the pixel opaque.
constexpr std::uint32_t kTopByte = 0xFF000000;
constexpr std::uint32_t kTopBit = 0x8000;
constexpr std::uint32_t kTopNibble = 0xF000;

// New low bits are 0, except that one bit of alpha fills them all and a sixth bit of green repeats the fifth.
template <ChannelField kFrom, ChannelField kTo>
constexpr std::uint32_t MoveChannel(std::uint32_t pixel) {
  const std::uint32_t value = kFrom.Extract(pixel);
  // A channel that either side lacks contributes no bits, so a missing alpha stays 0 unless the
  // route's fill sets it.
  if constexpr (kFrom.width == 0 || kTo.width == 0) {
    return 0;
  } else if constexpr (kFrom.width == 1) {
    // The value is 0 or 1, so the product is either nothing or the target's whole mask.
    return value * kTo.mask;
  } else if constexpr (kFrom.width == 5 && kTo.width == 6) {
    // Repeating the low bit keeps full green full: 31 becomes 63, where a bare shift would give
    // 62.
    return (value << 1 | (value & 1)) << kTo.shift;
  } else if constexpr (kFrom.width <= kTo.width) {
    // Lines up the top bits: 31 in a 5-bit field becomes 248 in an 8-bit one, not 255.
    return value << (kTo.shift + kTo.width - kFrom.width);
  } else {
    // The surplus low bits must fall off before the shift into place, or they would spill into the
    // field below. From 8 bits to 5, 200 becomes 25.
    return value >> (kFrom.width - kTo.width) << kTo.shift;
  }
}

template <const ColorFormat& kFrom, const ColorFormat& kTo>
constexpr std::uint32_t Rearrange(std::uint32_t pixel) {
  // Channels that stay where they are move as one.
  if constexpr (kFrom.HasColorMasksOf(kTo)) return pixel & (kTo.ColorMask() | (kFrom.alpha.mask & kTo.alpha.mask));
  return MoveChannel<kFrom.red, kTo.red>(pixel) | MoveChannel<kFrom.green, kTo.green>(pixel) |
         MoveChannel<kFrom.blue, kTo.blue>(pixel) | MoveChannel<kFrom.alpha, kTo.alpha>(pixel);
}

// Pairs two formats with the function compiled for them. The formats are held by reference, so
// they must have static storage.
struct Route {
  const ColorFormat& from;
  const ColorFormat& to;
  void (*run)(const Conversion&);
};

// `kFill` is what the bits outside the source's channels become.
template <const ColorFormat& kFrom, const ColorFormat& kTo, std::uint32_t kFill = 0>
constexpr Route kPacked = {kFrom, kTo, [](const Conversion& c) {
                             // The pixel sizes are template arguments, so the loop loads and
                             // stores with sizes fixed at compile time.
                             c.MapPixels<kFrom.bytesPerPixel, kTo.bytesPerPixel>(
                                 [](std::uint32_t pixel) { return Rearrange<kFrom, kTo>(pixel) | kFill; });
                           }};

// The source's bytes repeat until they fill the target's.
template <const ColorFormat& kFrom, const ColorFormat& kTo>
constexpr Route kRepeated = {kFrom, kTo, [](const Conversion& c) {
                               c.MapPixels<kFrom.bytesPerPixel, kTo.bytesPerPixel>([](std::uint32_t pixel) {
                                 // The product copies the value side by side: 0x5A becomes
                                 // 0x5A5A5A5A and 0x1234 becomes 0x12341234. A two-byte target
                                 // uses only the low half.
                                 return pixel * (kFrom.bytesPerPixel == 1 ? 0x01010101 : 0x00010001);
                               });
                             }};

template <const ColorFormat& kTo>
void LookUpPalette(const Conversion& c) {
  // Entries of a palette without alpha are forced opaque before they are rearranged, so a target
  // with alpha does not turn transparent.
  const std::uint32_t opaque = c.From().HasAlpha() ? 0 : kTopByte;
  // Sets the spare top byte of 32-bit targets that have no alpha. Spare bits of a 16-bit target
  // lie below this mask and stay 0.
  const std::uint32_t fill = kTo.unusedMask & kTopByte;
  std::array<std::uint32_t, 256> pixels;
  std::ranges::transform(c.From().palette, pixels.begin(),
                         [&](ColorU8 entry) { return Rearrange<kFormatARGB32, kTo>(entry.Argb() | opaque) | fill; });
  // All 256 entries are already converted, so a pixel costs one lookup, and a one-byte index
  // cannot leave the array.
  c.MapPixels<1, kTo.bytesPerPixel>([&](std::uint32_t index) { return pixels[index]; });
}

// Stands for every indexed source in the route table; its own palette is not read.
constexpr ColorFormat kAnyPalette;
template <const ColorFormat& kTo>
constexpr Route kIndexed = {kAnyPalette, kTo, LookUpPalette<kTo>};

// Searched from the top, and the first entry that matches both sides runs.
constexpr Route kRoutes[] = {
    kRepeated<kOneByte, kTwoBytes>,
    kRepeated<kOneByte, kFormatARGB32>,
    kRepeated<kOneByte, kFormatXRGB32>,
    kRepeated<kOneByte, kFormatABGR32>,
    kRepeated<kOneByte, kFormatXBGR32>,
    kRepeated<kTwoBytes, kFormatARGB32>,
    kRepeated<kTwoBytes, kFormatXRGB32>,
    kRepeated<kTwoBytes, kFormatABGR32>,
    kRepeated<kTwoBytes, kFormatXBGR32>,

    kIndexed<kFormatR5G6B5>,
    kIndexed<kFormatX1R5G5B5>,
    kIndexed<kFormatARGB32>,
    kIndexed<kFormatABGR32>,
    kIndexed<kFormatXRGB32>,

    kPacked<kFormatRGB24, kFormatR5G6B5>,
    kPacked<kFormatRGB24, kFormatX1R5G5B5>,
    kPacked<kFormatRGB24, kFormatARGB32, kTopByte>,
    kPacked<kFormatRGB24, kFormatXRGB32, kTopByte>,
    kPacked<kFormatRGB24, kFormatABGR32, kTopByte>,
    kPacked<kFormatRGB24, kFormatXBGR32, kTopByte>,

    kPacked<kFormatBGR24, kFormatR5G6B5>,
    kPacked<kFormatBGR24, kFormatX1R5G5B5, kTopBit>,
    kPacked<kFormatBGR24, kFormatA1R5G5B5, kTopBit>,
    kPacked<kFormatBGR24, kFormatARGB32, kTopByte>,
    kPacked<kFormatBGR24, kFormatXRGB32, kTopByte>,
    kPacked<kFormatBGR24, kFormatABGR32, kTopByte>,
    kPacked<kFormatBGR24, kFormatXBGR32, kTopByte>,

    kPacked<kFormatARGB32, kFormatABGR32>,
    {kFormatARGB32, kFormatXRGB32, kPacked<kFormatARGB32, kFormatARGB32>.run},  // The alpha byte stays.
    kPacked<kFormatXRGB32, kFormatARGB32, kTopByte>,
    kPacked<kFormatXRGB32, kFormatABGR32, kTopByte>,
    kPacked<kFormatABGR32, kFormatARGB32>,
    kPacked<kFormatABGR32, kFormatR5G6B5>,
    kPacked<kFormatABGR32, kFormatX1R5G5B5>,
    kPacked<kFormatXBGR32, kFormatR5G6B5>,
    kPacked<kFormatXBGR32, kFormatX1R5G5B5>,

    kPacked<kFormatA1R5G5B5, kFormatABGR32>,
    kPacked<kFormatX1R5G5B5, kFormatA1R5G5B5, kTopBit>,
    kPacked<kFormatX1R5G5B5, kFormatA4R4G4B4, kTopNibble>,
    kPacked<kFormatX1R5G5B5, kFormatR5G6B5>,
    kPacked<kFormatX1R5G5B5, kFormatARGB32, kTopByte>,
    kPacked<kFormatX1R5G5B5, kFormatABGR32, kTopByte>,

    kPacked<kFormatR5G6B5, kFormatX1R5G5B5>,
    kPacked<kFormatR5G6B5, kFormatA1R5G5B5, kTopBit>,
    kPacked<kFormatR5G6B5, kFormatABGR32, kTopByte>,
    kPacked<kFormatR5G6B5, kFormatXRGB32>,
};

}  // namespace

// Does not check IsPlain. The routes ignore the alpha options and skippedPixel, so a caller must
// not pass a conversion that uses them.
bool ConvertDirectly(const Conversion& conversion) {
  // Swapping in kAnyPalette lets one route serve any palette. LookUpPalette still gets the real
  // entries through the conversion.
  const ColorFormat& from = conversion.From().IsPalette() ? kAnyPalette : conversion.From();
  const auto route = std::ranges::find_if(
      kRoutes, [&](const Route& r) { return r.from.HasLayoutOf(from) && r.to.HasLayoutOf(conversion.To()); });
  // No pixel has been written at this point, so the caller is free to convert another way.
  if (route == std::end(kRoutes)) return false;
  route->run(conversion);
  return true;
}

}  // namespace varur
