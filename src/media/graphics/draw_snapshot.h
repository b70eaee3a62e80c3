// Saves the draw settings and brings them back, for code that draws in between with settings of its own.
#pragma once

#include <array>

#include "media/graphics/draw_state.h"

namespace varur {

struct DrawSettingsSnapshot {
  bool hardware = false;  // these two come back only before the library has started
  bool waitForVBlank = false;
  Rgba background;
  Blend blend;
  Interpolation interpolation = Interpolation::kNearest;
  int target = kBackScreen;
  Rect clip;
  MatrixD world;
  MatrixD view;
  MatrixD viewport;
  Projection projection;
  std::array<SamplerAddress, kSamplerCount> samplers;
  int maxAnisotropy = 1;
  CullMode cullMode = CullMode::kNone;
};

DrawSettingsSnapshot CaptureDrawSettings();

// If the target has been deleted meanwhile, the current one stays.
void RestoreDrawSettings(const DrawSettingsSnapshot& snapshot);

}  // namespace varur
