// The software filters that average neighbouring pixels, alpha included.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "media/graphics/filters/parameters.h"
#include "media/graphics/filters/software_filters.h"
#include "media/graphics/filters/work_images.h"
#include "media/graphics/graph_pixels.h"

namespace varur::filter {
namespace {

constexpr int kWeightBits = 16;
constexpr int kPixelsAtOnce = 4;

using Weights = std::vector<std::uint16_t>;

// Without the zeros at the end, and none at all if the centre has all the weight.
Weights FixedWeights(const GaussKernel& kernel) {
  Weights weights;
  for (const float weight : kernel.weights) {
    const auto fixed = static_cast<std::uint16_t>(static_cast<int>(weight * (1 << kWeightBits)));
    if (fixed == 0) break;
    weights.push_back(fixed);
  }
  return weights;
}

// The sixteen channels of four pixels, each a weighted sum in 32 bits.
class WeightedSums {
 public:
  // The taps are added up first, since they share the weight.
  void Add(std::uint16_t weight, auto... taps) {
    const __m128i factor = _mm_set1_epi16(static_cast<short>(weight));
    __m128i halves[2] = {};
    const auto addTap = [&](const ColorU8* tap) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tap));
      halves[0] = _mm_add_epi16(halves[0], _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
      halves[1] = _mm_add_epi16(halves[1], _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
    };
    (addTap(taps), ...);
    AddProducts(halves[0], factor, sums_[0], sums_[1]);
    AddProducts(halves[1], factor, sums_[2], sums_[3]);
  }

  void Store(ColorU8* target, int fractionBits) const {
    const auto whole = [&](int pixel) { return _mm_srli_epi32(sums_[pixel], fractionBits); };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target),
                     _mm_packus_epi16(_mm_packs_epi32(whole(0), whole(1)), _mm_packs_epi32(whole(2), whole(3))));
  }

 private:
  static void AddProducts(__m128i levels, __m128i factor, __m128i& first, __m128i& second) {
    const __m128i low = _mm_mullo_epi16(levels, factor);
    const __m128i high = _mm_mulhi_epu16(levels, factor);
    first = _mm_add_epi32(first, _mm_unpacklo_epi16(low, high));
    second = _mm_add_epi32(second, _mm_unpackhi_epi16(low, high));
  }

  __m128i sums_[kPixelsAtOnce] = {};
};

// Blurs a row whose width is a multiple of four. Neighbours lie `step` pixels apart, and all within reach must exist.
void BlurRow(const ColorU8* source, std::ptrdiff_t step, int width, const Weights& weights, ColorU8* target) {
  for (int x = 0; x < width; x += kPixelsAtOnce) {
    // Every other pixel has half of its weight. The centre goes in twice instead, and the sum is halved at the end.
    const ColorU8* const center = source + x;
    WeightedSums sums;
    sums.Add(weights[0], center, center);
    for (std::ptrdiff_t k = 1; k < std::ssize(weights); ++k) {
      const std::ptrdiff_t outer = 2 * k * step;
      sums.Add(weights[k], center - outer, center - outer + step, center + outer - step, center + outer);
    }
    sums.Store(target + x, kWeightBits + 1);
  }
}

// Beyond its edges the image repeats them.
bool Blur(BaseImage& image, const Weights& weights) {
  const int reach = 2 * (static_cast<int>(weights.size()) - 1);
  const int width = (image.width + kPixelsAtOnce - 1) / kPixelsAtOnce * kPixelsAtOnce;
  std::optional<BaseImage> across = AllocBaseImage({width, image.height + 2 * reach}, kFormatARGB32);
  if (!across) return false;

  std::vector<ColorU8> line(width + 2 * reach);
  for (int y = 0; y < across->height; ++y) {
    const ColorU8* const row = PixelRow(image, std::clamp(y - reach, 0, image.height - 1));
    const auto rest = std::copy_n(row, image.width, std::fill_n(line.begin(), reach, row[0]));
    std::fill(rest, line.end(), row[image.width - 1]);
    BlurRow(&line[reach], 1, width, weights, PixelRow(*across, y));
  }
  for (int y = 0; y < image.height; ++y) {
    BlurRow(PixelRow(*across, y + reach), width, width, weights, line.data());
    std::copy_n(line.begin(), image.width, PixelRow(image, y));
  }
  return true;
}

ColorU8 Mean(const BaseImage& image, const Rect& block) {
  Rgba sum;
  for (int y = block.top; y < block.bottom; ++y) {
    for (const ColorU8 pixel : std::span(PixelRow(image, y) + block.left, block.Width())) {
      sum = {sum.red + pixel.red, sum.green + pixel.green, sum.blue + pixel.blue, sum.alpha + pixel.alpha};
    }
  }
  const int count = block.Width() * block.Height();
  return MakeColorU8(sum.red / count, sum.green / count, sum.blue / count, sum.alpha / count);
}

}  // namespace

int Apply(const GraphFilterInfo& info, const Gauss& gauss) {
  std::optional<BaseImage> image = ReadGraphRectToBaseImage(info.source, info.rect);
  const Weights weights = FixedWeights(Decode(gauss));
  if (!image || (!weights.empty() && !Blur(*image, weights))) return -1;
  return StoreFilterResult(info, std::move(*image));
}

int Apply(const GraphFilterInfo& info, const DownScale& downScale) {
  const int factor = Decode(downScale);
  const std::optional<BaseImage> source = ReadGraphRectToBaseImage(info.source, info.rect);
  auto result = AllocBaseImage({info.rect.Width() / factor, info.rect.Height() / factor}, kFormatARGB32);
  if (!source || !result) return -1;
  for (int y = 0; y < result->height; ++y) {
    for (int x = 0; x < result->width; ++x) {
      PixelRow(*result, y)[x] = Mean(*source, Rect::At({x * factor, y * factor}, {factor, factor}));
    }
  }
  // Drawn on its own source, the result lands on what it read painted transparent black, as on a device.
  if (info.source == info.destination && FillGraphRectByTransfer(info.source, info.rect, {}) < 0) return -1;
  return StoreFilterResult(info, std::move(*result));
}

}  // namespace varur::filter
