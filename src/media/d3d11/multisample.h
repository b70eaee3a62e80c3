// The sample count and quality that a target is made with: as many samples as asked for where the device can draw them,
// into the target's format and into a 16-bit depth buffer alike, else fewer.
#pragma once

#include <d3d11.h>

#include <functional>

namespace varur::d3d11 {

// The number of quality levels that the device has for so many samples of the format; 0 where it has none.
using QualityLevels = std::function<UINT(DXGI_FORMAT format, UINT sampleCount)>;

// Lowers `sampleCount` one by one until the format has quality levels for it, and then until a 16-bit depth buffer has
// some too, and keeps `quality` below the fewer of the two level counts. One sample always has quality 0. With
// `strict`, a count that cannot be had is not lowered: the quality becomes 0 and the result is false.
[[nodiscard]] bool AdjustMultisample(const QualityLevels& levels, DXGI_FORMAT format, UINT& sampleCount, UINT& quality,
                                     bool strict);
[[nodiscard]] bool AdjustMultisample(ID3D11Device& device, DXGI_FORMAT format, UINT& sampleCount, UINT& quality,
                                     bool strict);

}  // namespace varur::d3d11
