/*
 * Copies a chosen part of the draw settings into a plain value and later puts it back. Most of it
 * returns through the public setters, so that the back end and the software renderer's copies
 * follow; the background, cull mode and anisotropy are written straight into the DrawState.
 */
#include "media/graphics/draw_snapshot.h"

#include <utility>

#include "media/graphics/backend.h"
#include "media/graphics/camera.h"
#include "media/graphics/screen.h"

namespace varur {

// The bright colour, colour offset, alpha test, blend graph, fog and depth settings are not part
// of the snapshot; code that changes them must bring them back itself.
DrawSettingsSnapshot CaptureDrawSettings() {
  const DrawState& state = GetDrawState();
  return {.hardware = IsHardwareDrawingActive(),
          .waitForVBlank = GetVSyncWaitOnFlip(),
          .background = state.background,
          .blend = state.blend,
          .interpolation = state.interpolation,
          .target = GetDrawTargetScreen(),
          .clip = state.clip,
          .world = state.transforms.world.exact,
          .view = state.transforms.view.exact,
          .viewport = state.transforms.viewport.exact,
          .projection = state.transforms.parameters,
          .samplers = state.samplers,
          .maxAnisotropy = state.maxAnisotropy,
          .cullMode = state.cullMode};
}

void RestoreDrawSettings(const DrawSettingsSnapshot& snapshot) {
  DrawState& state = GetDrawState();
  state.background = snapshot.background;
  state.backgroundSet = true;
  SetBlendModeAndParam(snapshot.blend.mode, snapshot.blend.param);
  SetDrawInterpolationMode(snapshot.interpolation);
  SetVSyncWaitOnFlip(snapshot.waitForVBlank);
  SetHardwareDrawFlag(snapshot.hardware);

  // The target first, because choosing one resets the clip rectangle and the camera.
  SetDrawTargetScreen(snapshot.target);
  SetDrawClipRect(snapshot.clip);
  SetWorldMatrixD(snapshot.world);
  SetViewMatrixD(snapshot.view);
  SetProjection(snapshot.projection);
  SetViewportMatrixD(snapshot.viewport);

  for (int sampler = 0; const SamplerAddress& address : snapshot.samplers) {
    SetTextureAddressModes(address.u, address.v, sampler++);
  }
  // These two are stored directly, so the flag that the setters would raise is raised here, and
  // only on a real change. Anisotropy must also be passed to the back end.
  if (std::exchange(state.cullMode, snapshot.cullMode) != snapshot.cullMode) state.settingsChanged = true;
  if (std::exchange(state.maxAnisotropy, snapshot.maxAnisotropy) != snapshot.maxAnisotropy) {
    state.settingsChanged = true;
    if (state.backend) state.backend->ApplyMaxAnisotropy();
  }
}

}  // namespace varur
