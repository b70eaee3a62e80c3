// Everything that lives exactly as long as one device. The passes that draw are functions over it.
#pragma once

#include <memory>

#include "media/base/buffer.h"
#include "media/base/tracked.h"
#include "media/d3d11/constants.h"
#include "media/d3d11/scene_constants.h"
#include "media/d3d11/shader_store.h"
#include "media/d3d11/swap_chain.h"
#include "media/d3d11/vertex_stream.h"

namespace varur::d3d11 {

// What the copy pass binds of its own (copy_pass.cpp), made with the device.
struct CopyStates {
  CountedPtr<ID3D11BlendState> replace;
  CountedPtr<ID3D11BlendState> alphaBlend;
  CountedPtr<ID3D11SamplerState> nearest;
  CountedPtr<ID3D11SamplerState> bilinear;
  CountedPtr<ID3D11SamplerState> nearestWrapped;
  CountedPtr<ID3D11RasterizerState> rasterizer;
  CountedPtr<ID3D11DepthStencilState> depthTest;
};

struct Renderer : TrackedObject {
  // Null on failure, with the libraries freed again. Fills in DrawState::device.
  static std::unique_ptr<Renderer> Create();

  ID3D11DeviceContext& Context() const { return device.Context(); }

  // Makes the next draw go to the library's draw targets, within its clip rectangle.
  void BindDrawTargets();

  // Binds what reads and shades vertices of the type. False if the device refuses any of it.
  [[nodiscard]] bool BindShaders(VertexType type, const EmbeddedShader& vertex, ID3D11PixelShader* pixel);

  // Draws with the state that is bound.
  void Draw(D3D11_PRIMITIVE_TOPOLOGY topology, std::span<const std::byte> vertices, UINT stride);

  Device device;
  FormatTable formats;
  SwapChain swapChain{device};
  StateCache state{device};
  ShaderStore shaders{device};
  VertexStream stream{device};
  Constants constants;
  SceneConstants scene{constants};
  CopyStates copyStates;

  // The sub back buffer: the screen at its own size, whatever the window's.
  Texture screen;
  DepthBuffer screenDepth;

  // What is drawn while the mask is on, and the mask's bytes.
  Texture maskWork;
  Texture mask;

  Targets drawTargets;
  Rect drawArea;
  bool removed = false;  // the driver has taken the device away, and everything made on it

  Buffer uploadBuffer;  // the main thread's; it only grows
  CountedPtr<ID3D11Texture2D> lockedPixels;
  CountedPtr<ID3D11ShaderResourceView> maxBrightnessVolume;  // made with the device; null if it failed
};

}  // namespace varur::d3d11
