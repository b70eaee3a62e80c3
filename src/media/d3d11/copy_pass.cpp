/*
 * Draws a quad from a source rectangle to a target rectangle, through a plain copy shader or one
 * that the caller supplies. PrepareCopyPass must have made the fixed states before the first pass.
 * CopyRectThroughShader then flushes queued draws, binds target, states and textures through the
 * renderer's state cache, turns pixel positions into clip space and draws a strip of four
 * vertices. FillTarget clears a whole target directly, and sends a partial fill down the same path
 * with a constant colour.
 */
#include "media/d3d11/copy_pass.h"

#include <algorithm>
#include <bit>

#include "media/graphics/device_log.h"

namespace varur::d3d11 {
namespace {

ID3D11PixelShader* PixelShader(Renderer& renderer, const EmbeddedShader& shader = CopyPixelShader()) {
  return renderer.shaders.Pixel(shader);
}

struct SimpleVertex {
  PointF at;
  PointF uv;
  PointF secondUv;
};

// Gives pixel (160, 120) of a 640 by 480 texture as (0.25, 0.25). A source left unset has the
// default size, and gets zeros instead of a division by zero.
PointF Fraction(PointF at, Size size) {
  const SizeF whole = ToFloat(size);
  return size == Size{} ? PointF{} : PointF{at.x / whole.width, at.y / whole.height};
}

// Clip space runs from -1 to 1 with y pointing up, so on a 640 by 480 target (0, 0) becomes (-1,
// 1) and (640, 480) becomes (1, -1).
PointF InClipSpace(PointF at, Size target) {
  const PointF fraction = Fraction(at, target);
  return {2 * fraction.x - 1, 1 - 2 * fraction.y};
}

std::array<SimpleVertex, 4> CornersOf(const CopyPass& pass) {
  std::array<SimpleVertex, 4> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto corner = [i](const Rect& r) {
      // Counts top-left, top-right, bottom-left, bottom-right, as a triangle strip needs. The
      // first triangle then runs clockwise, which the rasterizer state takes as the front; the
      // other way round it would be culled.
      return ToFloat(Point{i % 2 == 0 ? r.left : r.right, i < 2 ? r.top : r.bottom});
    };
    corners[i] = {InClipSpace(corner(pass.to), pass.target.size), Fraction(corner(pass.source.rect), pass.source.size),
                  Fraction(corner(pass.second.rect), pass.second.size)};
  }
  return corners;
}

D3D11_BLEND_DESC BlendDescription(bool alphaBlend) {
  D3D11_BLEND_DESC desc{};
  std::ranges::fill(desc.RenderTarget, D3D11_RENDER_TARGET_BLEND_DESC{
                                           TRUE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE,
                                           D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL});
  if (alphaBlend) {
    // IndependentBlendEnable stays FALSE from the zeroed description, so Direct3D uses this entry
    // for every target. Alpha is weighted like the colours: 0.5 drawn over 1 leaves 0.5 * 0.5 + 1
    // * 0.5 = 0.75.
    D3D11_RENDER_TARGET_BLEND_DESC& first = desc.RenderTarget[0];
    first.SrcBlend = first.SrcBlendAlpha = D3D11_BLEND_SRC_ALPHA;
    first.DestBlend = first.DestBlendAlpha = D3D11_BLEND_INV_SRC_ALPHA;
  }
  return desc;
}

D3D11_SAMPLER_DESC SamplerDescription(D3D11_FILTER filter, D3D11_TEXTURE_ADDRESS_MODE address) {
  return {.Filter = filter,
          .AddressU = address,
          .AddressV = address,
          .AddressW = address,
          .MaxAnisotropy = D3D11_MAX_MAXANISOTROPY,
          .ComparisonFunc = D3D11_COMPARISON_ALWAYS,
          .MinLOD = -D3D11_FLOAT32_MAX,
          .MaxLOD = D3D11_FLOAT32_MAX};
}

// Stops at the first that the device refuses. What was made is released with the device.
bool CreateCopyStates(ID3D11Device& device, CopyStates& states) {
  const auto create = [](HRESULT result, const char16_t* failure) { return SUCCEEDED(result) || Fail(failure); };
  const auto blend = [&](CountedPtr<ID3D11BlendState>& state, bool alphaBlend, const char16_t* failure) {
    const D3D11_BLEND_DESC desc = BlendDescription(alphaBlend);
    return create(device.CreateBlendState(&desc, state.Out()), failure);
  };
  const auto sampler = [&](CountedPtr<ID3D11SamplerState>& state, D3D11_FILTER filter,
                           D3D11_TEXTURE_ADDRESS_MODE address, const char16_t* failure) {
    const D3D11_SAMPLER_DESC desc = SamplerDescription(filter, address);
    return create(device.CreateSamplerState(&desc, state.Out()), failure);
  };
  const D3D11_RASTERIZER_DESC rasterizer{
      .FillMode = D3D11_FILL_SOLID, .CullMode = D3D11_CULL_BACK, .DepthClipEnable = TRUE};
  constexpr D3D11_DEPTH_STENCILOP_DESC kKeep{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                             D3D11_COMPARISON_ALWAYS};
  // StencilEnable is not named and so is FALSE, which leaves the stencil operations below without
  // effect.
  const D3D11_DEPTH_STENCIL_DESC depthTest{.DepthEnable = FALSE,
                                           .DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ZERO,
                                           .DepthFunc = D3D11_COMPARISON_ALWAYS,
                                           .StencilReadMask = D3D11_DEFAULT_STENCIL_READ_MASK,
                                           .StencilWriteMask = D3D11_DEFAULT_STENCIL_WRITE_MASK,
                                           .FrontFace = kKeep,
                                           .BackFace = kKeep};
  constexpr D3D11_TEXTURE_ADDRESS_MODE kClamp = D3D11_TEXTURE_ADDRESS_CLAMP;
  return blend(states.replace, false, u"単純転送用の ID3D11BlendState の作成に失敗しました") &&
         blend(states.alphaBlend, true, u"単純アルファブレンド転送用の ID3D11BlendState の作成に失敗しました") &&
         sampler(states.nearest, D3D11_FILTER_MIN_MAG_MIP_POINT, kClamp,
                 u"最近点サンプリング単純転送用の ID3D11SamplerState の作成に失敗しました") &&
         sampler(states.bilinear, D3D11_FILTER_MIN_MAG_MIP_LINEAR, kClamp,
                 u"バイリニア補間単純転送用の ID3D11SamplerState の作成に失敗しました") &&
         sampler(states.nearestWrapped, D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP,
                 u"最近点サンプリング及びWRAP単純転送用の ID3D11SamplerState の作成に失敗しました") &&
         create(device.CreateRasterizerState(&rasterizer, states.rasterizer.Out()),
                u"単純転送用の ID3D11RasterizerState の作成に失敗しました") &&
         create(device.CreateDepthStencilState(&depthTest, states.depthTest.Out()),
                u"単純転送用の ID3D11DepthStencilState の作成に失敗しました");
}

void BindState(Renderer& renderer, const CopyPass& pass) {
  StateCache& state = renderer.state;
  const CopyStates& own = renderer.copyStates;
  // Targets are set before textures, because Direct3D 11 puts null into an input slot whose
  // resource is still bound for output, and a source may have been the previous draw's target.
  state.SetTargets({{pass.target}});
  state.SetViewport(Rect::At({}, pass.target.size));
  state.BindOwnStates((pass.alphaBlend ? own.alphaBlend : own.replace).Get(), own.rasterizer.Get(),
                      own.depthTest.Get());

  ID3D11SamplerState* const sampler = (pass.bilinear ? own.bilinear : own.nearest).Get();
  for (int slot = 0; ID3D11ShaderResourceView* const view : {pass.source.view, pass.second.view, pass.third}) {
    // Null views are set too, so that a slot this pass does not use keeps nothing from an earlier
    // draw. Only slot 2 can wrap, and then it ignores `bilinear`.
    state.SetTexture(slot, view);
    if (view) state.BindOwnSampler(slot, slot == 2 && pass.thirdWraps ? own.nearestWrapped.Get() : sampler);
    ++slot;
  }
}

}  // namespace

bool PrepareCopyPass(Renderer& renderer) {
  // A refusal ends the line with its own message.
  AddLogTextU16(u"画像の単純転送処理の初期化... ");
  if (!CreateCopyStates(*renderer.device.Get(), renderer.copyStates)) return false;
  AddLogTextU16(u"成功\n");
  return true;
}

void CopyRectThroughShader(Renderer& renderer, const CopyPass& pass) {
  // Queued draws go out before the states change under them, even if the pass is then dropped for
  // want of a target view.
  FlushDrawBatch();
  if (!pass.target.view) return;
  BindState(renderer, pass);

  const auto draw = [&](VertexType type, const EmbeddedShader& vertexShader, const auto& corners) {
    if (!renderer.BindShaders(type, vertexShader, pass.shader ? pass.shader : PixelShader(renderer))) return;
    renderer.Draw(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, as_bytes(std::span(corners)), sizeof corners[0]);
  };
  if (!pass.vertices) return draw(VertexType::kCopy, CopyVertexShader(), CornersOf(pass));

  // Only the positions are converted, in a copy because the pass is const; the eight texture
  // coordinates go on as the caller gave them.
  std::array<CopyVertex, 4> corners = *pass.vertices;
  for (CopyVertex& corner : corners) corner.at = InClipSpace(corner.at, pass.target.size);
  draw(VertexType::kCopyEightCoordinates, EightCoordinateCopyVertexShader(), corners);
}

void FillTarget(Renderer& renderer, const Target& target, Rgba color, std::optional<Rect> area) {
  FlushDrawBatch();
  if (!target.view) return;
  if (!area) {
    const auto channels = std::bit_cast<std::array<float, 4>>(ToColorF(color));
    renderer.Context().ClearRenderTargetView(target.view, channels.data());
  } else if (ID3D11PixelShader* const shader = PixelShader(renderer, FillPixelShader())) {
    // The colour travels in the shared constants. The flush at the top has to come before this
    // edit, or queued draws could go out with the fill colour as their factor.
    renderer.constants.pixelBase.Edit().factor = ToColorF(color);
    CopyRectThroughShader(renderer, {.target = target, .to = *area, .shader = shader});
  }
}

}  // namespace varur::d3d11
