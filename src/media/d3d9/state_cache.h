// The way to the device's state, which sends only what has changed. Nothing is flushed or restored here: every pass
// sets all that it depends on just before it draws.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <utility>

#include "media/d3d9/device.h"
#include "media/d3d9/stage_programs.h"
#include "media/graphics/cached.h"

namespace varur::d3d9 {

// What becomes of a pixel once it has its colour.
struct BlendInfo {
  std::optional<AlphaThreshold> alphaTest;
  BlendEquation equation;
  bool separateAlpha = false;  // otherwise, and on a device that cannot, alpha follows the terms of the colour
};

struct Sampler {
  // Anisotropy applies to shrinking only.
  static Sampler For(Interpolation interpolation, SamplerAddress address = {}, int maxAnisotropy = 1);

  D3DTEXTUREFILTERTYPE magnify = D3DTEXF_POINT;
  D3DTEXTUREFILTERTYPE minify = D3DTEXF_POINT;
  D3DTEXTUREFILTERTYPE mip = D3DTEXF_POINT;
  SamplerAddress address;
  int maxAnisotropy = 1;  // held to what the device has
};

struct Targets {
  std::array<IDirect3DSurface9*, kMaxRenderTargets> colors{};  // the first is never null
  IDirect3DSurface9* depth = nullptr;
};

class StateCache {
 public:
  explicit StateCache(const Device& device) : device_(device) {}

  // Draws need an open scene; copies, fills and presents need none.
  void BeginSceneIfNeeded();
  void EndSceneIfBegun();

  // True if it was sent.
  bool SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  void SetDepth(const DepthSettings& depth);
  void SetRasterizer(FillMode fill, CullMode cull);
  void SetBlendInfo(const BlendInfo& info);

  // The two ways to colour a pixel. Each ends the other, and unbinds every texture that it does not name.
  void SetStageProgram(const StageProgram& program);
  void SetPixelShader(IDirect3DPixelShader9* shader, std::span<IDirect3DBaseTexture9* const> textures);

  void SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
  void SetSampler(DWORD stage, const Sampler& sampler);
  void SetStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);

  // Each of the first two takes the place of the other.
  void SetFVF(DWORD code);
  void SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);
  void SetVertexShader(IDirect3DVertexShader9* shader);
  void SetVertexBuffer(IDirect3DVertexBuffer9* buffer, UINT stride);
  void SetIndexBuffer(IDirect3DIndexBuffer9* buffer);
  // A draw from memory empties the device's slots for both.
  void ForgetBuffers();

  // A new first target resets the viewport, so set that afterwards. False if the device refuses.
  bool SetTargets(const Targets& targets);
  bool SetViewport(const Rect& area);

 private:
  static constexpr DWORD kStages = StageProgram::kMaxStages;

  void BindPixelShader(IDirect3DPixelShader9* shader);
  void SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE state, DWORD value);

  const Device& device_;
  bool sceneOpen_ = false;

  std::array<Cached<DWORD>, D3DRS_BLENDOPALPHA + 1> renderStates_;
  std::array<std::array<Cached<DWORD>, D3DTSS_CONSTANT + 1>, kStages> stageStates_;
  std::array<std::array<Cached<DWORD>, D3DSAMP_DMAPOFFSET + 1>, kStages> samplerStates_;

  // The device keeps alive what is bound, so no other object can come to have the address of one of these.
  std::array<Cached<IDirect3DBaseTexture9*>, kStages> textures_;
  std::array<Cached<IDirect3DSurface9*>, kMaxRenderTargets> colorTargets_;
  Cached<IDirect3DSurface9*> depthTarget_;
  Cached<IDirect3DPixelShader9*> pixelShader_;
  Cached<IDirect3DVertexShader9*> vertexShader_;
  Cached<IDirect3DVertexDeclaration9*> declaration_;
  Cached<std::pair<IDirect3DVertexBuffer9*, UINT>> vertexBuffer_;
  Cached<IDirect3DIndexBuffer9*> indexBuffer_;
  Cached<DWORD> fvf_;
  Cached<Rect> viewport_;
};

}  // namespace varur::d3d9
