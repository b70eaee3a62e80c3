// Finds the textures behind the DrawState's targets, clears them, and shows the screen in the window.
#pragma once

#include <optional>

#include "media/d3d11/renderer.h"

namespace varur::d3d11 {

// What the slot names, whether or not drawing goes through the mask at the moment. Null for an empty slot.
const Texture* TargetTexture(const Renderer& renderer, int slot);
Target TargetInSlot(const Renderer& renderer, int slot);

// After any of them, or the mask's switch, has changed.
void UpdateDrawTargets(Renderer& renderer);

// To the background colour. The depth buffer is cleared whole.
void ClearDrawScreen(Renderer& renderer, std::optional<Rect> area);

// Raises Renderer::removed when the device has gone; a device that has gone does not come back.
bool ScreenFlip(Renderer& renderer);

// Of a picture that reaches past the back buffer's right or bottom, the screen's side is cut in proportion, in whole
// pixels, and the picture ends at the buffer's edge.
void CutPictureToBackBuffer(Rect& screen, Rect& picture, Size backBuffer);

// Whether a present's result, or the device's own account, says that the device has gone: removed, reset or hung.
bool IsDeviceGone(HRESULT presented, HRESULT removedReason);

}  // namespace varur::d3d11
