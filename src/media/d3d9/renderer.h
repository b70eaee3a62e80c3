// Everything that lives exactly as long as one device. The passes that draw are functions over it.
#pragma once

#include <memory>
#include <optional>

#include "media/base/buffer.h"
#include "media/base/tracked.h"
#include "media/d3d9/formats.h"
#include "media/d3d9/scene_state.h"
#include "media/d3d9/shaders.h"
#include "media/d3d9/vertex_declarations.h"
#include "media/d3d9/work_surfaces.h"

namespace varur::d3d9 {

struct Renderer : TrackedObject {
  // Null on failure, with the library freed again. Fills in DrawState::device.
  static std::unique_ptr<Renderer> Create();
  ~Renderer();

  // What the library calls the back screen.
  IDirect3DSurface9* Screen() const { return subBackBuffer ? subBackBuffer.Get() : backBuffer.Get(); }

  // Makes the next draw go to the library's draw targets, within its clip rectangle. False if there is nowhere to draw.
  [[nodiscard]] bool BindDrawTargets();

  // With the state that is set: sends the shader constants of the layers, opens a scene and counts the draw.
  void PrepareDraw(LayerMask layers);
  // The same, and then draws vertices from memory.
  void Draw(PrimitiveType type, std::span<const std::byte> vertices, UINT stride, LayerMask layers = kBaseLayer);

  // Draws what is queued and ends the scene, so that surfaces can be copied, filled or shown.
  void FinishDrawing();

  Device device;
  FormatTable formats;
  StateCache state{device};
  ShaderConstantSet constants;
  SceneState scene{device, state, constants};
  Shaders shaders;
  VertexDeclarations declarations{device};
  WorkSurfacePool workSurfaces{device};

  // DrawState::clip as last applied. That itself is narrowed for single draws while others are still queued.
  Rect drawArea;

  Surface backBuffer;
  bool locksBackBuffer = false;  // that was found to be the faster way to read it
  // The screen at its own size, whatever the display's. A poor device may refuse its texture, or even the surface.
  Texture screenTexture;
  Surface subBackBuffer;
  Surface screenDepth;
  int marginFillsLeft = 0;

  // What is drawn while the mask is on, and the mask's bytes as alpha.
  Texture maskWork;
  Texture mask;

  Buffer uploadBuffer;
  std::shared_ptr<const WorkSurface> readSurface;
  std::optional<SurfaceLock> readLock;
  ComPtr<IDirect3DVolumeTexture9> maxBrightnessVolume;  // made with a device that runs shaders; null if it failed
};

}  // namespace varur::d3d9
