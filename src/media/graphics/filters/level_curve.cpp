/*
 * Keeps a single curve graph and remembers in `builtFor` which gamma its pixels show. Acquisition
 * makes the graph if there is none and calls Fill when the gamma differs; a restored device only
 * resets `builtFor`, which forces the next Fill.
 */
#include "media/graphics/filters/level_curve.h"

#include <cmath>
#include <optional>

#include "media/base/handle.h"
#include "media/graphics/filters/work_images.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_settings.h"
#include "media/graphics/graph_transfer.h"
#include "media/graphics/system.h"
#include "media/image/base_image.h"

namespace varur::filter {
namespace {

// Gammas from Decode are positive, so this one differs from each of them by far more than
// kSameGamma.
constexpr float kNoGamma = -10'000'000.0f;
constexpr float kSameGamma = 0.0001f;

struct LevelCurveGraph : GraphicsListener {
  void OnGraphsRestored() override { builtFor = kNoGamma; }

  int graph = kNoHandle;  // deleting it resets this
  float builtFor = kNoGamma;
};

LevelCurveGraph curve;

void Fill(float gamma, float exponent) {
  std::optional<BaseImage> image = AllocBaseImage({256, 1}, kFormatXRGB32);
  if (!image) return;
  ColorU8* const texels = PixelRow(*image, 0);
  for (int level = 0; level < 256; ++level) {
    const std::uint8_t value = LevelCurve(level, exponent);
    texels[level] = {.blue = value, .green = value, .red = value, .alpha = value};
  }
  // Recorded only after a successful transfer, so a failed one is tried again at the next
  // acquisition.
  if (TransferImageToGraph(curve.graph, *image, nullptr) == 0) curve.builtFor = gamma;
}

}  // namespace

int AcquireLevelCurveGraph(const LevelRanges& ranges) {
  if (curve.graph < 0) {
    AddGraphicsListener(curve);
    curve.graph = CreateBlankGraphWithSettings(ResetGraphCreateSettings(32, false, false), {256, 1});
    if (curve.graph < 0) return kNoHandle;
    SetHandleResetTarget(curve.graph, &curve.graph);
    // A new graph is blank, whatever the one before it held.
    curve.builtFor = kNoGamma;
  }
  if (std::abs(curve.builtFor - ranges.gamma) > kSameGamma) Fill(ranges.gamma, ranges.exponent);
  return curve.graph;
}

void StopLevelCurveListening() { RemoveGraphicsListener(curve); }

}  // namespace varur::filter
