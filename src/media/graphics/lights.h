// The lights of 3D drawing. Start-up makes one, a directional light, that lives until the end.
#pragma once

#include <array>
#include <span>

#include "media/base/handle.h"
#include "media/base/vector.h"
#include "media/image/color.h"

namespace varur {

enum class LightType { kUnset = 0, kPoint = 1, kSpot = 2, kDirectional = 3 };

// In the order and meaning of Direct3D 9's light.
struct LightParams {
  LightType type = LightType::kUnset;
  ColorF diffuse{1, 1, 1, 1};
  ColorF specular{1, 1, 1, 1};
  ColorF ambient{0.33f, 0.33f, 0.33f, 0.33f};
  VectorF position;
  VectorF direction;
  float range = 2000;
  float falloff = 1;
  std::array<float, 3> attenuation{0.1f, 0, 0};
  float innerAngle = 2;
  float outerAngle = 2;
};

struct LightRecord : HandleObject {
  LightParams params;
  bool enabled = true;
  bool changed = true;
  int deviceSlot = -1;
  std::array<bool, 3> shadowedBy{};  // for each shadow-map slot

 private:
  bool OnDelete() override;
};

int AllocateLightSlot();
int CreateDirectionalLight(VectorF direction);
int DeleteLight(int light);
void DeleteAllLights();  // but the default one

LightRecord* LookupLight(int light);
int GetDefaultLight();

void SetUseLightingFlag(bool enabled);

// Hands the enabled lights to the device, if they have changed: directional ones first, then spots, then points.
void ApplyLightsToDevice();

// After a device reset: the next application sends every light again.
void InvalidateDeviceLights();

// By device slot, as of the last application.
std::span<const LightRecord* const> GetDeviceLights();

// The place of a falling sequence of light types among all of its length, in dictionary order; 0 for any other
// sequence. The shader tables number the combinations of the lights in the first device slots so.
int CombinationNumber(std::span<const int> kinds);
// The falling sequence of light types (0 to 3) that a combination number of `kinds.size()` places names.
void CombinationKinds(int number, std::span<int> kinds);

// For the graphics system itself.
void InitializeLights();
void TerminateLights();

}  // namespace varur
