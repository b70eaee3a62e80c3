// The device's pipeline state. Each user sets all that its draw depends on and restores nothing; what has not changed
// costs a comparison. Whoever draws outside the 2D batch calls FlushDrawBatch first, to keep the order of the draws.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "media/base/tracked.h"

#include "media/d3d11/device.h"
#include "media/d3d11/texture.h"
#include "media/graphics/blend_table.h"
#include "media/graphics/cached.h"
#include "media/graphics/draw_state.h"

namespace varur::d3d11 {

struct SamplerSettings {
  D3D11_FILTER filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
  TextureAddress u = TextureAddress::kClamp;
  TextureAddress v = TextureAddress::kClamp;
  TextureAddress w = TextureAddress::kClamp;
  int maxAnisotropy = D3D11_MAX_MAXANISOTROPY;

  friend bool operator==(const SamplerSettings&, const SamplerSettings&) = default;
};
D3D11_FILTER FilterFor(Interpolation interpolation);

struct RasterizerSettings {
  FillMode fill = FillMode::kSolid;
  CullMode cull = CullMode::kNone;
  int depthBias = 0;

  friend bool operator==(const RasterizerSettings&, const RasterizerSettings&) = default;
};

struct DepthTestSettings {
  bool test = false;
  bool write = false;
  Comparison comparison = Comparison::kLessEqual;

  friend bool operator==(const DepthTestSettings&, const DepthTestSettings&) = default;
};

// Where a draw goes. A device takes only views of one size, so those that differ from the first are left unbound.
struct Targets {
  std::array<Target, kMaxRenderTargets> colors;
  DepthTarget depth;

  friend bool operator==(const Targets&, const Targets&) = default;
};

using ConstantBufferSlots = std::array<ID3D11Buffer*, 4>;

class StateCache {
 public:
  explicit StateCache(const Device& device) : device_(device) {}

  // Other targets unbind every texture, since a target cannot be read as well: set these first.
  void SetTargets(const Targets& targets);
  void SetViewport(const Rect& area);

  // For the pixel shader. Slots are below kSamplerCount.
  void SetTexture(int slot, ID3D11ShaderResourceView* view);
  void SetSampler(int slot, const SamplerSettings& settings);

  // `mode` is the one whose row gave the equation.
  void SetBlend(const BlendEquation& equation, BlendMode mode = BlendMode::kNone);
  void SetRasterizer(const RasterizerSettings& settings);
  void SetDepthTest(const DepthTestSettings& settings);

  // For a pass that binds state objects of its own. The cache forgets what they replace, so the next user that needs
  // it sends it again.
  void BindOwnStates(ID3D11BlendState* blend, ID3D11RasterizerState* rasterizer, ID3D11DepthStencilState* depthTest);
  void BindOwnSampler(int slot, ID3D11SamplerState* sampler);

  void SetInputLayout(ID3D11InputLayout* layout);
  void SetTopology(D3D11_PRIMITIVE_TOPOLOGY topology);
  void SetVertexBuffer(ID3D11Buffer* buffer, UINT stride);
  void SetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format);

  void SetShaders(ID3D11VertexShader* vertex, ID3D11PixelShader* pixel, ID3D11GeometryShader* geometry = nullptr);
  void SetConstantBuffers(const ConstantBufferSlots& vertex, const ConstantBufferSlots& pixel);

  // So that the device lets go of a texture that is about to be released.
  void UnbindSurfaces();

  // The next users send everything again.
  void Forget() { bound_ = {}; }

 private:
  // State objects are made on first use and live as long as the device; a game needs a handful.
  template <typename Settings, typename Interface>
  using StateObjects = TrackedVector<std::pair<Settings, CountedPtr<Interface>>>;

  template <typename Settings, typename Interface>
  Interface* ObjectFor(StateObjects<Settings, Interface>& objects, const Settings& settings, const char16_t* name,
                       const char16_t* place);

  struct Bound {
    Cached<Targets> targets;
    Cached<Rect> viewport;
    std::array<Cached<ID3D11ShaderResourceView*>, kSamplerCount> textures;
    std::array<Cached<SamplerSettings>, kSamplerCount> samplers;
    Cached<BlendEquation> blend;
    Cached<RasterizerSettings> rasterizer;
    Cached<DepthTestSettings> depthTest;
    Cached<ID3D11InputLayout*> inputLayout;
    Cached<D3D11_PRIMITIVE_TOPOLOGY> topology;
    Cached<std::pair<ID3D11Buffer*, UINT>> vertexBuffer;
    Cached<std::pair<ID3D11Buffer*, DXGI_FORMAT>> indexBuffer;
    Cached<ID3D11VertexShader*> vertexShader;
    Cached<ID3D11PixelShader*> pixelShader;
    Cached<ID3D11GeometryShader*> geometryShader;
    Cached<ConstantBufferSlots> vertexConstants;
    Cached<ConstantBufferSlots> pixelConstants;
  };

  ID3D11DeviceContext& Context() const { return device_.Context(); }

  const Device& device_;
  Bound bound_;
  StateObjects<SamplerSettings, ID3D11SamplerState> samplers_{TrackedAllocator<char>()};
  StateObjects<BlendEquation, ID3D11BlendState> blends_{TrackedAllocator<char>()};
  StateObjects<RasterizerSettings, ID3D11RasterizerState> rasterizers_{TrackedAllocator<char>()};
  StateObjects<DepthTestSettings, ID3D11DepthStencilState> depthTests_{TrackedAllocator<char>()};
};

}  // namespace varur::d3d11
