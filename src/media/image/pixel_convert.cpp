/*
 * Copies a rectangle of pixels between buffers while changing their format, and halves images by
 * averaging. PixelFormatConvertBlt first drops options that cannot apply and then gives the whole
 * rectangle to the first path that suits it: nibble packing, the index paths into a palette, a
 * same-layout copy, a colour key, a direct conversion or the general one. The order of these tests
 * matters, since later paths rely on earlier ones having declined. DownsampleHalfBlt stands apart
 * and works on raw pixels of one format.
 */
#include "media/image/pixel_convert.h"

#include <algorithm>
#include <array>

#include "media/image/conversion.h"

namespace varur {
namespace {

// Later tests, such as the one for the colour key, go by an option's presence alone, so an option
// without effect has to be removed here. The alpha image is settled before the transparent colour,
// because one without pixels must not suppress the key.
ConvertOptions ApplicableOptions(ConvertOptions options, const ColorFormat& from, const ColorFormat& to) {
  if (options.mirror) options.skippedPixel.reset();
  if (!to.HasAlpha() || (options.alphaImage && !options.alphaImage->pixels)) options.alphaImage.reset();
  if (!to.HasAlpha() || from.HasAlpha() || from.IsChannelFormat() || options.alphaImage || options.redAsAlpha)
    options.transparentColor.reset();
  return options;
}

// The rectangles may overlap sideways within one image.
void CopyRows(const Conversion& c) {
  const auto rowBytes = static_cast<std::size_t>(c.rect.Width()) * c.From().bytesPerPixel;
  for (int row = 0; row < c.rect.Height(); ++row) std::memmove(c.TargetRow(row), c.SourceRow(row), rowBytes);
}

// The first pixel of each pair takes the low nibble.
void PackNibbles(const Conversion& c) {
  constexpr std::byte kNibble{0x0F};
  const int width = c.rect.Width();
  for (int row = 0; row < c.rect.Height(); ++row) {
    const std::byte* from = c.SourceRow(row);
    // Two target pixels share a byte, so the column offset is at.x / 2 bytes and is added by hand.
    // With a width of 3, the second byte gets the third pixel in its low nibble and 0 in its high
    // one, which overwrites the target pixel to the right.
    std::byte* to = c.target.At({0, c.at.y + row}) + c.at.x / 2;
    for (int x = 0; x < width; x += 2)
      to[x / 2] = (from[x] & kNibble) | (x + 1 < width ? from[x + 1] << 4 : std::byte{});
  }
}

void MatchPalette(const Conversion& c) {
  // The colour search runs once for each palette entry instead of once for each pixel, which then
  // needs just a table lookup.
  std::array<std::uint32_t, 256> nearest;
  std::ranges::transform(c.From().palette, nearest.begin(), [&](ColorU8 entry) {
    return MakeFormatColorCode(c.To(), {entry.red, entry.green, entry.blue});
  });
  c.MapPixels<1, 1>([&](std::uint32_t index) { return nearest[index]; });
}

void ReduceToPalette(const Conversion& c) {
  c.ForEachPixel([&](const std::byte* from, std::byte* to, Point) {
    StorePixel<1>(to, MakeFormatColorCode(c.To(), LoadColor(c.From(), from)));
  });
}

// The highest index is taken before the copy, since overlapping rectangles would let the copy
// change what is read.
int CopyIndices(const Conversion& c) {
  std::byte highest{};
  for (int row = 0; row < c.rect.Height(); ++row)
    highest = std::max(highest, std::ranges::max(std::span(c.SourceRow(row), c.rect.Width())));
  CopyRows(c);
  return static_cast<int>(highest);
}

void CopySameLayout(const Conversion& c) {
  if (c.IsPlain()) return CopyRows(c);
  const std::optional<std::uint32_t> skipped = c.options.skippedPixel;
  WithPixelSize(c.From().bytesPerPixel, [&](auto size) {
    c.ForEachPixel<size, size>([=](const std::byte* from, std::byte* to, Point) {
      // The comparison covers as many low bytes of the skipped value as a pixel has, so with 24
      // bits its top byte does not count.
      if (!skipped || std::memcmp(from, &*skipped, size) != 0) std::memcpy(to, from, size);
    });
  });
}

// The layouts differ only in the target's alpha.
void AddAlphaByKey(const Conversion& c) {
  const ColorU8 color = *c.options.transparentColor;
  const std::uint32_t colorMask = c.To().ColorMask();
  const std::uint32_t transparentMask = ~c.To().alpha.mask;
  // Both the key and the pixels get all their non-colour bits set, so the comparison sees colours
  // alone and a pixel that differs comes out opaque. With a key of pure green and an ARGB32
  // target, 0x0000FF00 becomes 0xFF00FF00, matches, and is stored as 0x0000FF00, while 0x00123456
  // is stored as 0xFF123456.
  const std::uint32_t key = MakeFormatColorCode(c.To(), {color.red, color.green, color.blue}) | ~colorMask;
  WithPixelSize(c.From().bytesPerPixel, [&](auto size) {
    c.MapPixels<size, size>([=](std::uint32_t pixel) {
      pixel |= ~colorMask;
      return pixel == key ? pixel & transparentMask : pixel;
    });
  });
}

// Nothing when the conversion is none of the special ones into a palette image.
std::optional<int> ConvertToIndices(const Conversion& c) {
  const ConvertOptions& options = c.options;
  if (!c.To().IsPalette() || options.mirror) return std::nullopt;
  if (c.From().IsPalette() && options.matchPalette && c.From().palette != c.To().palette) {
    MatchPalette(c);
    return 0;
  }
  if (options.redAsAlpha) return std::nullopt;
  if (!c.From().IsPalette()) {
    ReduceToPalette(c);
    return 0;
  }
  if (options.alphaOnly || options.skippedPixel) return std::nullopt;
  return CopyIndices(c);
}

void ConvertColors(const Conversion& c) {
  const ColorFormat& from = c.From();
  const ColorFormat& to = c.To();
  const bool sameColorBits = from.bitsPerPixel == to.bitsPerPixel && from.HasColorMasksOf(to);
  const bool sameLayout = from.HasLayoutOf(to) || (from.IsPalette() && sameColorBits);

  // A skipped pixel does not rule out this copy, as CopySameLayout can test for it. Channel
  // formats need a plain conversion, because their pixels may exceed the four bytes that
  // WithPixelSize handles.
  if (sameLayout && (from.IsChannelFormat() ? c.IsPlain() : !c.ChangesAlpha())) return CopySameLayout(c);
  if (sameColorBits && c.options.transparentColor && !from.IsPalette()) return AddAlphaByKey(c);
  if (!c.IsPlain() || !ConvertDirectly(c)) ConvertGenerally(c);
}

// Channels are averaged in place, without shifting them down. The sum needs 64 bits because four
// alphas of 0xFF000000 overflow 32. The final mask removes the fraction that the division pushes
// into lower channels: reds of 1, 2, 2 and 2 at bit 16 give 0x01C000, which becomes 0x010000.
std::uint32_t Average(const ColorFormat& format, const std::array<std::uint32_t, 4>& pixels) {
  std::uint32_t average = 0;
  for (const std::uint32_t mask : {format.red.mask, format.green.mask, format.blue.mask, format.alpha.mask}) {
    std::uint64_t sum = 0;
    for (const std::uint32_t pixel : pixels) sum += pixel & mask;
    average |= sum / 4 & mask;
  }
  return average;
}

}  // namespace

std::optional<int> PixelFormatConvertBlt(const TargetPixels& target, Point at, const SourcePixels& source,
                                         const Rect& sourceRect, const ConvertOptions& options) {
  const ColorFormat& from = *source.format;
  const ColorFormat& to = *target.format;
  if (sourceRect.Empty() || from.IsBlockCompressed() || to.IsBlockCompressed()) return std::nullopt;
  const Conversion conversion{target, at, source, sourceRect, ApplicableOptions(options, from, to)};

  // This comes before the index paths, which store whole bytes. An odd at.x would start in the
  // middle of a byte that also holds a neighbouring pixel.
  if (to.bitsPerPixel == 4) {
    if (from.bitsPerPixel != 8 || at.x % 2 != 0) return std::nullopt;
    PackNibbles(conversion);
    return 0;
  }
  if (const auto highestIndex = ConvertToIndices(conversion)) return highestIndex;
  ConvertColors(conversion);
  return 0;
}

bool DownsampleHalfBlt(const TargetPixels& target, Point at, const SourcePixels& source, const Rect& sourceRect) {
  // A side of 1 stays 1, so 4 x 1 becomes 2 x 1. A side of 3 is refused, as its last block would
  // reach past the rectangle.
  const auto halves = [](int length) { return length == 1 || length % 2 == 0; };
  if (sourceRect.Empty() || !halves(sourceRect.Width()) || !halves(sourceRect.Height())) return false;

  const ColorFormat& format = *source.format;
  const bool supported = format.bitsPerPixel == 16 || format.bitsPerPixel == 32;
  if (sourceRect.Extent() == Size{1, 1}) {
    if (supported) std::memmove(target.At(at), source.At(sourceRect.Origin()), format.bytesPerPixel);
    return true;
  }
  if (!supported) return false;

  // Along a side of one pixel, counting that pixel twice gives the average of two.
  const int right = sourceRect.Width() > 1 ? format.bytesPerPixel : 0;
  const int below = sourceRect.Height() > 1 ? source.pitch : 0;
  WithPixelSize(format.bytesPerPixel, [&](auto size) {
    for (int y = 0; y < sourceRect.Height(); y += 2) {
      for (int x = 0; x < sourceRect.Width(); x += 2) {
        const std::byte* block = source.At({sourceRect.left + x, sourceRect.top + y});
        StorePixel<size>(target.At({at.x + x / 2, at.y + y / 2}),
                         Average(format, {LoadPixel<size>(block), LoadPixel<size>(block + right),
                                          LoadPixel<size>(block + below), LoadPixel<size>(block + below + right)}));
      }
    }
  });
  return true;
}

}  // namespace varur
