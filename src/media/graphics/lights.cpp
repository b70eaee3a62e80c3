#include "media/graphics/lights.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "media/base/handle_table.h"
#include "media/base/tracked.h"
#include "media/graphics/backend.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();
constexpr std::size_t kMaxDeviceLights = 256;
constexpr int kLightSlots = 4096;
constexpr int kLightChecks = 255;

// Runs on across restarts, so that a light from before one does not match the first ones after it.
int nextCheck = 0;

struct Lights {
  HandleTable<LightRecord> table{HandleType::kLight};
  // One past the highest slot handed out since the table was last empty. New lights go there while they can, and
  // only then into the gaps that deleted ones left.
  int areaEnd = 0;
  int defaultLight = kNoHandle;
  TrackedVector<const LightRecord*> onDevice{TrackedAllocator<const LightRecord*>()};
  int enabledSlots = 0;
  bool resendAll = false;
};

TrackedUniquePtr<Lights> lights;

void MarkLightsChanged() { state.lightsChanged = state.settingsChanged = true; }

void AssignNextSlot(LightRecord& light) {
  const int slot = static_cast<int>(lights->onDevice.size());
  lights->onDevice.push_back(&light);
  if (light.deviceSlot == slot && !light.changed && !lights->resendAll) return;
  light.deviceSlot = slot;
  light.changed = false;
  state.backend->SetLightParams(slot, light.params);
  state.backend->SetLightEnable(slot, true);
}

int Binomial(int n, int k) { return k == 0 ? 1 : Binomial(n - 1, k - 1) * n / k; }

}  // namespace

int CombinationNumber(std::span<const int> kinds) {
  if (!std::ranges::is_sorted(kinds, std::ranges::greater{})) return 0;
  int number = 0;
  // Before it come, for each place, the sequences that agree up to there and go on with a lower kind.
  for (auto rest = static_cast<int>(kinds.size()); const int kind : kinds) {
    number += Binomial(kind + rest - 1, rest);
    --rest;
  }
  return number;
}

void CombinationKinds(int number, std::span<int> kinds) {
  // Each place takes the highest kind, no higher than the one before, whose sequences before it do not pass the
  // number.
  int highest = std::to_underlying(LightType::kDirectional);
  for (auto rest = static_cast<int>(kinds.size()); int& kind : kinds) {
    kind = highest;
    while (kind > 0 && Binomial(kind + rest - 1, rest) > number) --kind;
    number -= Binomial(kind + rest - 1, rest);
    highest = kind;
    --rest;
  }
}

bool LightRecord::OnDelete() {
  if (lights->table.Count() == 1) lights->areaEnd = 0;
  std::erase(lights->onDevice, this);
  MarkLightsChanged();
  return true;
}

void InitializeLights() {
  lights = MakeTrackedUnique<Lights>(Here());
  lights->defaultLight = CreateDirectionalLight({1, -1, 1});
}

void TerminateLights() {
  if (lights) lights->table.DeleteAll();
  lights.reset();
}

int AllocateLightSlot() {
  if (!lights || lights->table.Count() == kLightSlots) return -1;
  int slot = lights->areaEnd;
  if (slot == kLightSlots) {
    slot = 0;
    for (const int taken : lights->table.Handles()) {
      if (HandleIndexOf(taken) != slot) break;
      ++slot;
    }
  }
  const LightRecord* const light = lights->table.CreateAs(MakeHandle(HandleType::kLight, nextCheck, slot));
  if (!light) return -1;
  nextCheck = (nextCheck + 1) % kLightChecks;
  if (slot == lights->areaEnd) ++lights->areaEnd;
  MarkLightsChanged();
  return light->Handle();
}

int CreateDirectionalLight(VectorF direction) {
  const int handle = AllocateLightSlot();
  if (LightRecord* const light = LookupLight(handle)) {
    light->params.type = LightType::kDirectional;
    light->params.direction = NormalizeVectorF(direction);
  }
  return handle;
}

int DeleteLight(int light) { return LookupLight(light) ? lights->table.Delete(light) : -1; }

void DeleteAllLights() {
  if (lights)
    lights->table.DeleteAllExcept([](const LightRecord& light) { return light.Handle() == lights->defaultLight; });
}

LightRecord* LookupLight(int light) { return lights ? lights->table.Get(light) : nullptr; }

int GetDefaultLight() { return lights ? lights->defaultLight : kNoHandle; }

void SetUseLightingFlag(bool enabled) {
  if (state.lighting == enabled) return;
  FlushPendingModelDraw();  // a waiting model pack was meant to be lit as before
  state.lighting = enabled;
  if (state.backend) state.backend->SetLightingEnable(enabled);
  MarkLightsChanged();
}

void ApplyLightsToDevice() {
  if (!state.backend || !lights) return;
  state.backend->SetLightingEnable(state.lighting);
  if (!state.lightsChanged) return;

  lights->onDevice.clear();
  for (const LightType type : {LightType::kDirectional, LightType::kSpot, LightType::kPoint}) {
    lights->table.ForEach([type](LightRecord& light) {
      if (light.params.type != type) return;
      if (light.enabled && lights->onDevice.size() < kMaxDeviceLights) {
        AssignNextSlot(light);
      } else {
        light.deviceSlot = -1;
      }
    });
  }
  const int used = static_cast<int>(lights->onDevice.size());
  for (int slot = used; slot < lights->enabledSlots; ++slot) state.backend->SetLightEnable(slot, false);
  lights->enabledSlots = used;

  state.lightsChanged = lights->resendAll = false;
  state.settingsChanged = true;
  state.backend->UploadShadowMapParams();
}

void InvalidateDeviceLights() {
  if (lights) lights->resendAll = true;
  MarkLightsChanged();
}

std::span<const LightRecord* const> GetDeviceLights() {
  return lights ? lights->onDevice : std::span<const LightRecord* const>();
}

}  // namespace varur
