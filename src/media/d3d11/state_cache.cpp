/*
 * Translates the library's draw settings into Direct3D 11 pipeline state and sends the context
 * only what differs from what was sent last. Each setter first updates its entry in bound_ and
 * returns early if nothing changed. Samplers, blends, rasterizers and depth tests then go through
 * ObjectFor, which reuses a state object with equal settings or has the matching CreateState
 * overload make one. The comparisons hold only while bound_ mirrors the context, so state sent
 * past this class must be followed by Forget, as BindOwnStates does for its own three. Changing
 * the targets clears the textures, so targets come before textures in a draw's setup.
 */
#include "media/d3d11/state_cache.h"

#include <algorithm>

#include "media/base/log.h"

namespace varur::d3d11 {
namespace {

// Our enumerations are numbered as the device's, except CullMode.

UINT MaxAnisotropyOf(const SamplerSettings& settings) {
  // Brings any setting into the range the device accepts, 1 to 16: 0 becomes 1 and 20 becomes 16.
  return static_cast<UINT>(std::clamp<int>(settings.maxAnisotropy, 1, D3D11_MAX_MAXANISOTROPY));
}

// A failure names where the object was asked for: 1 for a description outside the usual set of objects, 2 for one of
// that set, 3 for the blend mode whose equation the program gives. Every depth test and every blend mode of the table
// belongs to the set; so do samplers of the anisotropies 1, 2 and 16, and rasterizers without a depth bias.
constexpr const char16_t* kOwnObject = u"箇所１";
constexpr const char16_t* kSetObject = u"箇所２";
constexpr const char16_t* kCustomBlend = u"箇所３";

const char16_t* PlaceOf(const SamplerSettings& settings) {
  // Judged by the clamped value, so a setting of 20 counts as 16 and belongs to the set, while 4
  // does not.
  const UINT anisotropy = MaxAnisotropyOf(settings);
  return anisotropy == 1 || anisotropy == 2 || anisotropy == D3D11_MAX_MAXANISOTROPY ? kSetObject : kOwnObject;
}
const char16_t* PlaceOf(const RasterizerSettings& settings) {
  return settings.depthBias == 0 ? kSetObject : kOwnObject;
}
const char16_t* PlaceOf(const DepthTestSettings&) { return kSetObject; }

HRESULT CreateState(const Device& device, const SamplerSettings& settings, ID3D11SamplerState** state) {
  // The fields left out are zero: no mip bias and a transparent black border. The LOD limits span
  // the whole float range, so they never cut off a mip level.
  const D3D11_SAMPLER_DESC desc{.Filter = settings.filter,
                                .AddressU = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(settings.u),
                                .AddressV = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(settings.v),
                                .AddressW = static_cast<D3D11_TEXTURE_ADDRESS_MODE>(settings.w),
                                .MaxAnisotropy = MaxAnisotropyOf(settings),
                                .ComparisonFunc = D3D11_COMPARISON_ALWAYS,
                                .MinLOD = -D3D11_FLOAT32_MAX,
                                .MaxLOD = D3D11_FLOAT32_MAX};
  return device->CreateSamplerState(&desc, state);
}

HRESULT CreateState(const Device& device, const BlendEquation& equation, ID3D11BlendState** state) {
  const auto& [enabled, color, alpha] = equation;
  D3D11_BLEND_DESC desc{};
  // IndependentBlendEnable stays false, so the device applies the first entry to all targets; the
  // others are filled alike. BlendEnable switches both the colour and the alpha part.
  std::ranges::fill(desc.RenderTarget,
                    D3D11_RENDER_TARGET_BLEND_DESC{.BlendEnable = enabled,
                                                   .SrcBlend = static_cast<D3D11_BLEND>(color.source),
                                                   .DestBlend = static_cast<D3D11_BLEND>(color.target),
                                                   .BlendOp = static_cast<D3D11_BLEND_OP>(color.operation),
                                                   .SrcBlendAlpha = static_cast<D3D11_BLEND>(alpha.source),
                                                   .DestBlendAlpha = static_cast<D3D11_BLEND>(alpha.target),
                                                   .BlendOpAlpha = static_cast<D3D11_BLEND_OP>(alpha.operation),
                                                   .RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL});
  return device->CreateBlendState(&desc, state);
}

HRESULT CreateState(const Device& device, const RasterizerSettings& settings, ID3D11RasterizerState** state) {
  // Indexed by the number of the CullMode, so the order here must follow that enumeration.
  constexpr D3D11_CULL_MODE kCullModes[] = {D3D11_CULL_NONE, D3D11_CULL_BACK, D3D11_CULL_FRONT};
  // DepthClipEnable has to be named, since a field left out would be false. FrontCounterClockwise
  // is left out, so clockwise triangles count as front faces, which decides what the back and
  // front culling modes remove.
  const D3D11_RASTERIZER_DESC desc{.FillMode = static_cast<D3D11_FILL_MODE>(settings.fill),
                                   .CullMode = kCullModes[std::to_underlying(settings.cull)],
                                   .DepthBias = settings.depthBias,
                                   .DepthClipEnable = TRUE,
                                   .MultisampleEnable = TRUE};
  return device->CreateRasterizerState(&desc, state);
}

HRESULT CreateState(const Device& device, const DepthTestSettings& settings, ID3D11DepthStencilState** state) {
  constexpr D3D11_DEPTH_STENCILOP_DESC kNoStencil{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                                  D3D11_COMPARISON_ALWAYS};
  // StencilEnable is left out and so false; the stencil fields only hold neutral values. With the
  // test off the device writes no depth either, so `write` has an effect only together with
  // `test`.
  const D3D11_DEPTH_STENCIL_DESC desc{
      .DepthEnable = settings.test,
      .DepthWriteMask = settings.write ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO,
      .DepthFunc = static_cast<D3D11_COMPARISON_FUNC>(settings.comparison),
      .StencilReadMask = D3D11_DEFAULT_STENCIL_READ_MASK,
      .StencilWriteMask = D3D11_DEFAULT_STENCIL_WRITE_MASK,
      .FrontFace = kNoStencil,
      .BackFace = kNoStencil};
  return device->CreateDepthStencilState(&desc, state);
}

}  // namespace

D3D11_FILTER FilterFor(Interpolation interpolation) {
  switch (interpolation) {
    case Interpolation::kBilinear: return D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    case Interpolation::kAnisotropic: return D3D11_FILTER_ANISOTROPIC;
    case Interpolation::kNearest: break;
  }
  // Nearest ends here, and so would a value outside the enumeration.
  return D3D11_FILTER_MIN_MAG_MIP_POINT;
}

// Settings that the device refuses are reported, null, and kept out of the cache, so that the next time they are set
// the device is asked again. Their user binds nothing: the device keeps what was bound before.
template <typename Settings, typename Interface>
Interface* StateCache::ObjectFor(StateObjects<Settings, Interface>& objects, const Settings& settings,
                                 const char16_t* name, const char16_t* place) {
  // A linear search, which suits the handful of settings in use. The list owns each object through
  // its counted pointer, so the raw pointer returned stays good when the list grows.
  for (const auto& [known, object] : objects) {
    if (known == settings) return object.Get();
  }
  CountedPtr<Interface> object;
  if (FAILED(CreateState(device_, settings, object.Out()))) {
    AddLogFormatU16(u"%s の作成に失敗しました　%s", name, place);
    return nullptr;
  }
  return objects.emplace_back(settings, std::move(object)).second.Get();
}

void StateCache::SetTargets(const Targets& targets) {
  // Compared as a whole, so one changed colour target or depth target sends the full set again and
  // clears the textures as well.
  if (!bound_.targets.Update(targets)) return;
  // The textures go first: the device will not have a resource bound for reading and writing at
  // once, and would itself clear the slots that clash with a new target. Clearing them all here,
  // in bound_ too, keeps the cache true, so that the next SetTexture is really sent.
  constexpr std::array<ID3D11ShaderResourceView*, kSamplerCount> kNoTextures{};
  Context().PSSetShaderResources(0, kSamplerCount, kNoTextures.data());
  for (auto& texture : bound_.textures) texture.Update(nullptr);

  // Keeps a view only if its size equals that of the first colour target. With a first target of
  // 640x480, a second of 320x240 is replaced by null, and so is a depth buffer of any size but
  // 640x480.
  const auto fitting = [&](const auto& target) {
    return target.size == targets.colors[0].size ? target.view : nullptr;
  };
  std::array<ID3D11RenderTargetView*, kMaxRenderTargets> views;
  std::ranges::transform(targets.colors, views.begin(), fitting);
  Context().OMSetRenderTargets(kMaxRenderTargets, views.data(), fitting(targets.depth));
}

// Default targets put the whole change through SetTargets, so bound_ keeps matching the context.
void StateCache::UnbindSurfaces() { SetTargets({}); }

void StateCache::SetViewport(const Rect& area) {
  if (!bound_.viewport.Update(area)) return;
  // The device wants a corner and an extent, not two corners: left 10, top 20, right 110, bottom
  // 70 becomes 10, 20, 100, 50. Depth covers the full range from 0 to 1.
  const RectF exact = ToFloat(area);
  const D3D11_VIEWPORT viewport{exact.left, exact.top, exact.right - exact.left, exact.bottom - exact.top, 0, 1};
  Context().RSSetViewports(1, &viewport);
}

void StateCache::SetTexture(int slot, ID3D11ShaderResourceView* view) {
  if (bound_.textures[slot].Update(view)) Context().PSSetShaderResources(slot, 1, &view);
}

void StateCache::SetSampler(int slot, const SamplerSettings& settings) {
  if (!bound_.samplers[slot].Update(settings)) return;
  ID3D11SamplerState* const sampler = ObjectFor(samplers_, settings, u"ID3D11SamplerState", PlaceOf(settings));
  if (sampler) Context().PSSetSamplers(slot, 1, &sampler);
}

// Only the equation is compared; the mode does no more than choose the place named in the log, so
// two modes with the same equation share one object.
void StateCache::SetBlend(const BlendEquation& equation, BlendMode mode) {
  if (!bound_.blend.Update(equation)) return;
  constexpr float kNoFactor[4] = {};
  ID3D11BlendState* const blend =
      ObjectFor(blends_, equation, u"ID3D11BlendState", mode == BlendMode::kCustom ? kCustomBlend : kSetObject);
  if (blend) Context().OMSetBlendState(blend, kNoFactor, D3D11_DEFAULT_SAMPLE_MASK);
}

void StateCache::SetRasterizer(const RasterizerSettings& settings) {
  if (!bound_.rasterizer.Update(settings)) return;
  if (ID3D11RasterizerState* const rasterizer =
          ObjectFor(rasterizers_, settings, u"ID3D11RasterizerState", PlaceOf(settings)))
    Context().RSSetState(rasterizer);
}

void StateCache::SetDepthTest(const DepthTestSettings& settings) {
  if (!bound_.depthTest.Update(settings)) return;
  if (ID3D11DepthStencilState* const depthTest =
          ObjectFor(depthTests_, settings, u"ID3D11DepthStencilState", PlaceOf(settings)))
    Context().OMSetDepthStencilState(depthTest, 0);
}

// Forgetting comes with the binding because the cache holds settings, not objects, and has none to
// record for these. Without it, a later SetBlend with the equation set before this call would be
// taken as unchanged and the pass's own object would stay bound. Null selects the device's default
// state.
void StateCache::BindOwnStates(ID3D11BlendState* blend, ID3D11RasterizerState* rasterizer,
                               ID3D11DepthStencilState* depthTest) {
  bound_.blend.Forget();
  bound_.rasterizer.Forget();
  bound_.depthTest.Forget();
  constexpr float kNoFactor[4] = {};
  Context().OMSetBlendState(blend, kNoFactor, D3D11_DEFAULT_SAMPLE_MASK);
  Context().RSSetState(rasterizer);
  Context().OMSetDepthStencilState(depthTest, 0);
}

// Only this slot is forgotten; the samplers of the other slots stay known.
void StateCache::BindOwnSampler(int slot, ID3D11SamplerState* sampler) {
  bound_.samplers[slot].Forget();
  Context().PSSetSamplers(slot, 1, &sampler);
}

void StateCache::SetInputLayout(ID3D11InputLayout* layout) {
  if (bound_.inputLayout.Update(layout)) Context().IASetInputLayout(layout);
}

void StateCache::SetTopology(D3D11_PRIMITIVE_TOPOLOGY topology) {
  if (bound_.topology.Update(topology)) Context().IASetPrimitiveTopology(topology);
}

// The stride is part of the comparison, since the same buffer may be read again as vertices of
// another size.
void StateCache::SetVertexBuffer(ID3D11Buffer* buffer, UINT stride) {
  constexpr UINT kOffset = 0;
  if (bound_.vertexBuffer.Update({buffer, stride})) Context().IASetVertexBuffers(0, 1, &buffer, &stride, &kOffset);
}

void StateCache::SetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format) {
  if (bound_.indexBuffer.Update({buffer, format})) Context().IASetIndexBuffer(buffer, format, 0);
}

// Each stage is compared apart, so changing only the pixel shader leaves the vertex shader alone.
// Without a geometry shader, null takes off the one an earlier draw bound.
void StateCache::SetShaders(ID3D11VertexShader* vertex, ID3D11PixelShader* pixel, ID3D11GeometryShader* geometry) {
  if (bound_.vertexShader.Update(vertex)) Context().VSSetShader(vertex, nullptr, 0);
  if (bound_.pixelShader.Update(pixel)) Context().PSSetShader(pixel, nullptr, 0);
  if (bound_.geometryShader.Update(geometry)) Context().GSSetShader(geometry, nullptr, 0);
}

// Each stage's four slots are compared and sent together, and a null entry empties its slot. Only
// the pointers count: new contents in a bound buffer need no call here.
void StateCache::SetConstantBuffers(const ConstantBufferSlots& vertex, const ConstantBufferSlots& pixel) {
  constexpr UINT kCount = std::tuple_size_v<ConstantBufferSlots>;
  if (bound_.vertexConstants.Update(vertex)) Context().VSSetConstantBuffers(0, kCount, vertex.data());
  if (bound_.pixelConstants.Update(pixel)) Context().PSSetConstantBuffers(0, kCount, pixel.data());
}

}  // namespace varur::d3d11
