// The software filters that need no more than one pixel and a few tables.
#include <algorithm>
#include <array>

#include "media/base/numeric.h"
#include "media/graphics/filters/parameters.h"
#include "media/graphics/filters/pixel_math.h"
#include "media/graphics/filters/software_filters.h"
#include "media/graphics/filters/work_images.h"
#include "media/graphics/graph.h"

namespace varur::filter {
namespace {

// Truncates: 0.5 gives 127, not 128.
int ToLevel(float unit) { return static_cast<int>(unit * 255); }
// Keeps the fraction bits that Luminance() carries, so the two can be added or compared before any
// shift.
int ToLuminance(float unit) { return static_cast<int>(unit * 255 * (1 << kLuminanceBits)); }

// Runs `change(level)` on the straight colour.
int MapLevels(const GraphFilterInfo& info, bool premultiplied, auto change) {
  return MapPixels(
      info, [=](ColorU8 pixel) { return Stored(MapChannels(Straight(pixel, premultiplied), change), premultiplied); });
}

// Precomputes the result for each level. With a source range of 0.25 to 0.75, min is 63 and range
// 128, so level 127 stretches to 64 * 256 / 128 = 128, while 200 would give 274 and is clamped to
// 255. The curve follows, then the output range. If afterMax is below afterMin, afterRange is
// negative and the levels run backwards.
std::array<std::uint8_t, 256> MakeLevelTable(const LevelRanges& ranges) {
  const int min = ToLevel(ranges.min);
  const int range = ToLevel(ranges.max) - min;
  const int afterMin = ToLevel(ranges.afterMin);
  const int afterRange = ToLevel(ranges.afterMax) - afterMin;

  std::array<std::uint8_t, 256> table;
  for (int level = 0; level < 256; ++level) {
    // A range without width is a threshold.
    const int stretched = range > 0 ? ClampToByte((level - min) * 256 / range) : level < min ? 0 : 255;
    const int curved = LevelCurve(stretched, ranges.exponent);
    table[level] = static_cast<std::uint8_t>(afterMin + (curved * afterRange >> 8));
  }
  return table;
}

// Luma comes in the blue channel of its pixel; chroma has u in blue and v in green, both centred
// on 128.
ColorU8 ColorFromYuv(ColorU8 luma, ColorU8 chroma, const YuvToRgb& yuv) {
  if (yuv.limitedRange) return ColorFromLimitedYuv(luma.blue, chroma.blue, chroma.green);

  // With 15 fraction bits.
  const int y = luma.blue << 15;
  // With u and v at 0 the result is a grey of the luma's level. With luma 100 and v at 100, red is
  // (3276800 + 4594000) >> 15 = 240.
  const int u = chroma.blue - 128;
  const int v = chroma.green - 128;
  return {.blue = ClampToByte((y + u * 58064) >> 15),
          .green = ClampToByte((y - u * 11272 - v * 23396) >> 15),
          .red = ClampToByte((y + v * 45940) >> 15),
          .alpha = 255};
}

}  // namespace

// Adds the tint to the pixel's luminance and clamps, so black turns into the tint itself and alpha
// stays. A luminance of 100 with a red tint of 0.2, which is 51 levels, gives red 151.
int Apply(const GraphFilterInfo& info, const Mono& mono) {
  const ColorF tint = Decode(mono);
  const Rgba offset{ToLuminance(tint.red), ToLuminance(tint.green), ToLuminance(tint.blue)};
  return MapPixels(info, [offset](ColorU8 pixel) {
    const auto tinted = [luminance = Luminance(pixel)](int by) {
      return ClampToByte((luminance + by) >> kLuminanceBits);
    };
    return MakeColorU8(tinted(offset.red), tinted(offset.green), tinted(offset.blue), pixel.alpha);
  });
}

// Both comparisons are strict, so a pixel exactly at the limit is kept. The test looks at the
// straight colour, but a kept pixel is written back as it was stored.
int Apply(const GraphFilterInfo& info, const BrightClip& clip) {
  const auto isClipped = [clip, limit = ToLuminance(Decode(clip))](ColorU8 pixel) {
    const int luminance = Luminance(Straight(pixel, clip.premultiplied));
    return clip.compare == BrightClip::Compare::kLess ? luminance < limit : luminance > limit;
  };
  if (clip.fill) {
    const ColorU8 fill = StoredColor(clip.fillColor, clip.fillAlpha, clip.premultiplied);
    return MapPixels(info, [=](ColorU8 pixel) { return isClipped(pixel) ? fill : pixel; });
  }
  // Without a fill, a clipped pixel lets the destination show through, so each pixel is paired
  // with the one it would land on.
  return MapPixelPairs(info, info.destination, Rect::At(info.to, info.rect.Extent()),
                       [=](ColorU8 pixel, ColorU8 underneath) { return isClipped(pixel) ? underneath : pixel; });
}

int Apply(const GraphFilterInfo& info, const Invert& invert) {
  // Inverting premultiplied levels directly could lift them above alpha: black at alpha 128 would
  // become 255. MapLevels avoids this by inverting the straight colour.
  return MapLevels(info, invert.premultiplied, [](int level) { return 255 - level; });
}

int Apply(const GraphFilterInfo& info, const Level& level) {
  const auto table = MakeLevelTable(Decode(level));
  return MapLevels(info, level.premultiplied, [&table](int before) { return table[before]; });
}

int Apply(const GraphFilterInfo& info, const TwoColor& twoColor) {
  const bool premultiplied = twoColor.premultiplied;
  const ColorU8 low = StoredColor(twoColor.lowColor, twoColor.lowAlpha, premultiplied);
  const ColorU8 high = StoredColor(twoColor.highColor, twoColor.highAlpha, premultiplied);
  return MapPixels(info, [=, threshold = twoColor.threshold](ColorU8 pixel) {
    // The shift binds tighter than the comparison, so whole levels are compared. At a threshold of
    // 128, a luminance of 127.9 counts as 127 and gets the low colour, while 128 gets the high
    // one.
    return Luminance(Straight(pixel, premultiplied)) >> kLuminanceBits < threshold ? low : high;
  });
}

// Turns luminance into a column of the gradient's top row; the other rows are not used. The table
// entry replaces the whole pixel.
int Apply(const GraphFilterInfo& info, const GradientMap& map) {
  const std::optional<BaseImage> gradient = ReadGraphRectToBaseImage(map.gradientGraph);
  if (!gradient) return -1;
  std::array<ColorU8, 256> table;
  for (int i = 0; i < 256; ++i) {
    // The column stays inside a gradient of whatever width: at 64 wide, i = 255 reads column 63,
    // and at 512 wide it reads column 510.
    table[map.reverse ? 255 - i : i] = Stored(PixelRow(*gradient, 0)[i * gradient->width >> 8], map.premultiplied);
  }
  return MapPixels(
      info, [&](ColorU8 pixel) { return table[Luminance(Straight(pixel, map.premultiplied)) >> kLuminanceBits]; });
}

// Only an exact match with the target colour is replaced; near shades stay.
int Apply(const GraphFilterInfo& info, const Replacement& replacement) {
  const ColorU8 stored = Stored(replacement.replacement, replacement.premultiplied);
  return MapPixels(info, [=](ColorU8 pixel) {
    return Straight(pixel, replacement.premultiplied) == replacement.target ? stored : pixel;
  });
}

int Apply(const GraphFilterInfo& info, PremultipliedAlpha) {
  // Dividing by 256 lets a shift do the work: at alpha 128, level 200 becomes 100.
  return MapPixels(
      info, [](ColorU8 pixel) { return MapChannels(pixel, [&](int level) { return level * pixel.alpha >> 8; }); });
}

int Apply(const GraphFilterInfo& info, InterpolatedAlpha) {
  // Passing true treats the pixel as premultiplied whatever the source, which undoes the filter
  // above up to rounding.
  return MapPixels(info, [](ColorU8 pixel) { return Straight(pixel, true); });
}

int Apply(const GraphFilterInfo& info, const YuvToRgb& yuv) {
  const std::optional<Size> block = ChromaBlock(info.source, yuv);
  // If the block size cannot be determined the chroma is not read either, so one check covers both
  // failures.
  const std::optional<BaseImage> chroma = block ? ReadGraphRectToBaseImage(yuv.chromaGraph) : std::nullopt;
  if (!chroma) return -1;

  // A last column or row that fills no block shares the chroma of the one before.
  const auto chromaAt = [&](Point at, int shift) {
    // The chroma graph belongs to the whole source, so positions within the rectangle are moved
    // back to source coordinates first.
    at = at + info.rect.Origin();
    const ColorU8* const row = PixelRow(*chroma, std::min(at.y / block->height, chroma->height - 1));
    // With blocks 2 wide and chroma 2 wide, luma column 4 would ask for chroma column 2 and gets
    // column 1. `shift` moves the lookup into the right half of the chroma.
    return row[std::min(at.x / block->width + shift, chroma->width - 1)];
  };
  if (!yuv.alphaInRightHalf) {
    return MapPixelsAt(info, [&](ColorU8 luma, Point at) { return ColorFromYuv(luma, chromaAt(at, 0), yuv); });
  }

  const Size whole = *QueryGraphDimensions(info.source);
  const Size half{whole.width / 2, whole.height};
  // `at` indexes the right half directly, so the rectangle must be exactly the left half; a part
  // of it is refused.
  if (info.rect != Rect::At({}, half)) return -1;
  const std::optional<BaseImage> right = ReadGraphRectToBaseImage(info.source, Rect::At({half.width, 0}, half));
  if (!right) return -1;
  return MapPixelsAt(info, [&](ColorU8 luma, Point at) {
    ColorU8 color = ColorFromYuv(luma, chromaAt(at, 0), yuv);
    // The right half is converted like a picture, with the chroma from its own half, and the red
    // that results serves as alpha.
    color.alpha = ColorFromYuv(PixelRow(*right, at.y)[at.x], chromaAt(at, chroma->width / 2), yuv).red;
    return color;
  });
}

}  // namespace varur::filter
