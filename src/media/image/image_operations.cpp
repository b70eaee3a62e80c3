/*
 * Copies, fills, draws on and mirrors base images, and reads or writes their single pixels. Fills
 * and circles end in FillClipped, which cuts each rectangle to the image, while a copy works out
 * the overlap of both images and leaves the formats to PixelFormatConvertBlt. Block-compressed
 * images have no pixels to address: copies and the bounds-checked pixel functions decode them
 * first, whereas fills, circles, mirroring and flipping refuse them.
 */
#include "media/image/image_operations.h"

#include <algorithm>
#include <array>
#include <vector>

#include "media/image/block_compression.h"
#include "media/image/pixel_access.h"

namespace varur {
namespace {

// The part of one side of a copy that lies inside both images, counted from the start of the source rectangle.
// It is worked out in 64 bits because games choose the coordinates.
struct Overlap {
  // A half-open range of offsets that applies to source and target alike. It is empty when end is
  // not above first.
  std::int64_t first;
  std::int64_t end;
};

Overlap ClipCopy(std::int64_t from, std::int64_t fromEnd, int sourceLength, std::int64_t to, int targetLength) {
  // Copying source columns -2 to 8 of a 20-wide image to column 5 of a 10-wide one gives first = 2
  // and end = 5, so source columns 0 to 2 land on target columns 7 to 9.
  return {std::max<std::int64_t>({0, -from, -to}), std::min({fromEnd - from, sourceLength - from, targetLength - to})};
}

// Covers left up to but not including right. Nothing is checked, so callers clip first.
std::span<std::byte> RowBytes(BaseImage& image, int y, int left, int right) {
  return {image.Row(y) + left * image.format.bytesPerPixel, image.Row(y) + right * image.format.bytesPerPixel};
}

// Paints the first row pixel by pixel, and copies it to the others.
void FillClipped(BaseImage& image, const Rect& rect, std::uint32_t value) {
  const Rect area = Intersect(rect, image.Bounds());
  // A value has only 32 bits, so wider pixels can be cleared to 0 but not painted.
  if (area.Empty() || (value != 0 && image.format.bytesPerPixel > 4)) return;
  const auto first = RowBytes(image, area.top, area.left, area.right);
  if (value == 0) {
    // Zero bytes need no pixel size, which is why this works for wide formats too.
    std::ranges::fill(first, std::byte{});
  } else {
    WithPixelSize(image.format.bytesPerPixel, [=](auto size) {
      for (std::size_t offset = 0; offset < first.size(); offset += size) StorePixel<size>(&first[offset], value);
    });
  }
  for (int y = area.top + 1; y < area.bottom; ++y)
    std::ranges::copy(first, RowBytes(image, y, area.left, area.right).begin());
}

// A rectangle wholly left of or above the image still passes; FillClipped then finds no overlap,
// and the fill counts as done.
bool CanFill(const BaseImage& image, const Rect& rect) {
  return !rect.Empty() && rect.left < image.width && rect.top < image.height && !image.format.IsBlockCompressed();
}

bool CanPaint(const ColorFormat& format) { return format.bytesPerPixel <= 4 && !format.IsBlockCompressed(); }

// Walks one octant by the midpoint method, from the top towards the diagonal.
void ForEachCircleStep(int radius, auto visit) {
  // The sign of decision tells whether y stays or drops by one. Radius 3 starts at -3 and visits
  // (0,3), (1,3) and (2,2). Radius 0 visits (0,0) alone, and a negative radius visits nothing.
  for (int x = 0, y = radius, decision = 3 - 2 * radius; x <= y; ++x) {
    visit(x, y);
    decision += decision < 0 ? 4 * x + 6 : 4 * (x - y--) + 10;
  }
}

// Decompression comes before the bounds test, so the image may change format even when the point
// turns out to be outside.
bool MakeAccessible(BaseImage& image, Point at) { return DecompressBlockImage(image) && image.Bounds().Contains(at); }

std::uint32_t ToTopOfByte(const ChannelField& field, std::uint32_t pixel) {
  // A 5-bit 31 gives 31 * 256 / 32 = 248, and a field of width 0 gives 0. The 64 bits keep the top
  // of a wide field from being shifted out.
  return std::uint64_t{field.Extract(pixel)} << 8 >> field.width & 0xFF;
}

}  // namespace

bool CopyBaseImageRect(const BaseImage& source, const Rect& sourceRect, BaseImage& target, Point at) {
  if (!DecompressBlockImage(target)) return false;
  if (source.format.IsBlockCompressed()) {
    // The source is const, so a decoded copy takes its place and the call starts again with that.
    const auto decoded = DecodeBlockImage(source);
    return decoded && CopyBaseImageRect(*decoded, sourceRect, target, at);
  }

  const Overlap x = ClipCopy(sourceRect.left, sourceRect.right, source.width, at.x, target.width);
  const Overlap y = ClipCopy(sourceRect.top, sourceRect.bottom, source.height, at.y, target.height);
  // Having nothing to copy counts as success.
  if (x.end <= x.first || y.end <= y.first) return true;
  // Both origins move by the same offset, which keeps source and target pixels paired. The sums
  // lie inside the images, so they fit an int.
  const auto skip = [&](Point p) { return Point{static_cast<int>(p.x + x.first), static_cast<int>(p.y + y.first)}; };
  const Size size = {static_cast<int>(x.end - x.first), static_cast<int>(y.end - y.first)};
  PixelFormatConvertBlt(target.AsTarget(), skip(at), source.AsSource(), Rect::At(skip(sourceRect.Origin()), size),
                        {.matchPalette = true});
  return true;
}

bool CopyWholeBaseImage(const BaseImage& source, BaseImage& target, Point at) {
  return CopyBaseImageRect(source, source.Bounds(), target, at);
}

bool ZeroBaseImageRect(BaseImage& image, const Rect& rect) {
  if (!CanFill(image, rect)) return false;
  FillClipped(image, rect, 0);
  return true;
}

bool PaintBaseImageRect(BaseImage& image, const Rect& rect, Rgba color) {
  if (!CanFill(image, rect)) return false;
  if (CanPaint(image.format))
    FillClipped(image, rect, image.format.bytesPerPixel == 1 ? color.red : MakeFormatColorCode(image.format, color));
  return true;
}

void PaintBaseImage(BaseImage& image, Rgba color) { PaintBaseImageRect(image, image.Bounds(), color); }

void DrawCircleToBaseImage(BaseImage& image, Point center, int radius, Rgba color, CircleStyle style) {
  if (!CanPaint(image.format)) return;
  // Unlike PaintBaseImageRect, this also asks for a colour code when a pixel is one byte, instead
  // of writing the red value.
  const std::uint32_t value = MakeFormatColorCode(image.format, color);
  std::vector<bool> rowIsFilled(image.height);

  // A filled row keeps the first span that reaches it, which shapes the edges of glyphs.
  const auto drawRow = [&](int y, int reach) {
    if (y < 0 || y >= image.height || rowIsFilled[y]) return;
    if (style == CircleStyle::kFilled) {
      // The right edge is exclusive, so the span is 2 * reach + 1 pixels wide.
      FillClipped(image, {center.x - reach, y, center.x + reach + 1, y + 1}, value);
      rowIsFilled[y] = true;
    } else {
      for (const int x : {center.x - reach, center.x + reach}) FillClipped(image, Rect::At({x, y}, {1, 1}), value);
    }
  };
  // Each step serves the rows at y and at x on both sides of the centre. Filled with radius 3,
  // (0,3) gives rows 3 away a reach of 0 and the centre row 3, (1,3) gives rows 1 away 3, and
  // (2,2) gives rows 2 away 2; the wider span for the outermost rows is ignored.
  ForEachCircleStep(radius, [&](int x, int y) {
    for (const int sign : {-1, 1}) drawRow(center.y + sign * y, x);
    for (const int sign : {-1, 1}) drawRow(center.y + sign * x, y);
  });
}

Rgba ReadPixel(const BaseImage& image, Point at) {
  return LoadColor(image.format, image.Row(at.y) + at.x * image.format.bytesPerPixel);
}

std::optional<Rgba> GetBaseImagePixelRGBA(BaseImage& image, Point at) {
  if (!MakeAccessible(image, at)) return std::nullopt;
  return ReadPixel(image, at);
}

bool WriteBaseImagePixel(BaseImage& image, Point at, Rgba color) {
  if (!MakeAccessible(image, at)) return false;
  const ColorFormat& format = image.format;
  // Taken only after MakeAccessible, since decompression changes the pixels and their format.
  std::byte* pixel = image.AsTarget().At(at);
  if (format.IsChannelFormat()) {
    const std::array channels = {color.red, color.green, color.blue, color.alpha};
    for (int i = 0; i < format.channelCount; ++i) StoreChannel(format, pixel, i, channels[i] / 255.0f);
  } else {
    StorePixel(pixel, format.bytesPerPixel, MakeFormatColorCode(format, color));
  }
  return true;
}

std::uint32_t ReadPixelAsARGB32(const BaseImage& image, Point at) {
  const ColorFormat& format = image.format;
  // Palette indices and blocks hold no channel fields to extract.
  if (!image.Pixels() || format.IsPalette() || format.IsBlockCompressed()) return 0;
  const std::uint32_t pixel = LoadPixel(image.AsSource().At(at), format.bytesPerPixel);
  return ToTopOfByte(format.alpha, pixel) << 24 | ToTopOfByte(format.red, pixel) << 16 |
         ToTopOfByte(format.green, pixel) << 8 | ToTopOfByte(format.blue, pixel);
}

bool MirrorBaseImageX(BaseImage& image) {
  if (image.Bounds().Empty() || image.format.IsBlockCompressed()) return false;
  const int size = image.format.bytesPerPixel;
  for (int y = 0; y < image.height; ++y) {
    std::byte* left = image.Row(y);
    // Whole pixels are swapped, so the bytes within each keep their order. The pointers meet in
    // the middle, and an odd width leaves the centre pixel alone.
    for (std::byte* right = left + (image.width - 1) * size; left < right; left += size, right -= size)
      std::swap_ranges(left, left + size, right);
  }
  return true;
}

bool FlipBaseImageY(BaseImage& image) {
  if (image.format.IsBlockCompressed()) return false;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::ranges::swap_ranges(RowBytes(image, top, 0, image.width), RowBytes(image, bottom, 0, image.width));
  return true;
}

std::optional<int> GetBaseImageMaxPaletteIndex(const BaseImage& image) {
  if (image.format.bytesPerPixel != 1) return std::nullopt;
  int highest = 0;
  // No index exceeds 255, so rows after one that reaches it are skipped. An image without rows
  // gives 0.
  for (int y = 0; y < image.height && highest < 255; ++y)
    for (const std::byte index : std::span(image.Row(y), image.width))
      highest = std::max(highest, static_cast<int>(index));
  return highest;
}

}  // namespace varur
