#include "media/d3d11/multisample.h"

#include <algorithm>
#include <optional>

namespace varur::d3d11 {
namespace {

// The levels of the first count from `sampleCount` down that has any. Nothing where it comes down to one sample, or
// with `strict` where the count asked for has none.
std::optional<UINT> LevelsOfFirstCount(const QualityLevels& levels, DXGI_FORMAT format, UINT& sampleCount,
                                       bool strict) {
  for (;;) {
    if (const UINT count = levels(format, sampleCount); count > 0) return count;
    if (strict || --sampleCount <= 1) return std::nullopt;
  }
}

}  // namespace

bool AdjustMultisample(const QualityLevels& levels, DXGI_FORMAT format, UINT& sampleCount, UINT& quality, bool strict) {
  if (sampleCount <= 1) {  // no caller asks for none, which would be lowered without end
    quality = 0;
    return true;
  }
  const std::optional<UINT> colorLevels = LevelsOfFirstCount(levels, format, sampleCount, strict);
  const std::optional<UINT> depthLevels =
      colorLevels ? LevelsOfFirstCount(levels, DXGI_FORMAT_D16_UNORM, sampleCount, strict) : std::nullopt;
  if (!depthLevels) {
    quality = 0;
    return !strict;
  }
  quality = std::min(quality, std::min(*colorLevels, *depthLevels) - 1);
  return true;
}

bool AdjustMultisample(ID3D11Device& device, DXGI_FORMAT format, UINT& sampleCount, UINT& quality, bool strict) {
  return AdjustMultisample(
      [&device](DXGI_FORMAT asked, UINT count) {
        UINT levels = 0;
        return device.CheckMultisampleQualityLevels(asked, count, &levels) == S_OK ? levels : 0;
      },
      format, sampleCount, quality, strict);
}

}  // namespace varur::d3d11
