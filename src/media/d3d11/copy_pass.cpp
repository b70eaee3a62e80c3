#include "media/d3d11/copy_pass.h"

#include <bit>

#include "media/graphics/device_log.h"
#include "standard_code.h"

namespace varur::d3d11 {
namespace {

EmbeddedShader SimpleVertexShader() { return {standard_code::kCopyVertex, u"単純転送用の頂点シェーダーオブジェクト"}; }
EmbeddedShader EightCoordinateVertexShader() {
  return {standard_code::kCopyVertex8, u"テクスチャ座標8個の単純転送用の頂点シェーダーオブジェクト"};
}
ID3D11PixelShader* PixelShader(Renderer& renderer, std::span<const std::uint32_t> code = standard_code::kCopyPixel) {
  return renderer.shaders.Pixel({code, u"単純転送用のピクセルシェーダーオブジェクト"});
}

struct SimpleVertex {
  PointF at;
  PointF uv;
  PointF secondUv;
};

PointF Fraction(PointF at, Size size) {
  const SizeF whole = ToFloat(size);
  return size == Size{} ? PointF{} : PointF{at.x / whole.width, at.y / whole.height};
}

PointF InClipSpace(PointF at, Size target) {
  const PointF fraction = Fraction(at, target);
  return {2 * fraction.x - 1, 1 - 2 * fraction.y};
}

std::array<SimpleVertex, 4> CornersOf(const CopyPass& pass) {
  std::array<SimpleVertex, 4> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto corner = [i](const Rect& r) {
      return ToFloat(Point{i % 2 == 0 ? r.left : r.right, i < 2 ? r.top : r.bottom});
    };
    corners[i] = {InClipSpace(corner(pass.to), pass.target.size), Fraction(corner(pass.source.rect), pass.source.size),
                  Fraction(corner(pass.second.rect), pass.second.size)};
  }
  return corners;
}

void BindState(StateCache& state, const CopyPass& pass) {
  state.SetTargets({{pass.target}});
  state.SetViewport(Rect::At({}, pass.target.size));
  state.SetBlend(BlendRowFor(pass.alphaBlend ? BlendMode::kAlpha : BlendMode::kNone).equation);
  state.SetRasterizer({});
  state.SetDepthTest({});

  const SamplerSettings clamped{pass.bilinear ? D3D11_FILTER_MIN_MAG_MIP_LINEAR : D3D11_FILTER_MIN_MAG_MIP_POINT};
  const SamplerSettings wrapped{.u = TextureAddress::kWrap, .v = TextureAddress::kWrap, .w = TextureAddress::kWrap};
  for (int slot = 0; ID3D11ShaderResourceView* const view : {pass.source.view, pass.second.view, pass.third}) {
    state.SetTexture(slot, view);
    if (view) state.SetSampler(slot, slot == 2 && pass.thirdWraps ? wrapped : clamped);
    ++slot;
  }
}

}  // namespace

bool PrepareCopyPass(Renderer& renderer) {
  ShaderStore& shaders = renderer.shaders;
  return LoggedStep(u"シェーダーコード関係の初期化.... ",
                    [&] { return shaders.Vertex(SimpleVertexShader()) && PixelShader(renderer); }) &&
         LoggedStep(u"各種 ID3D11InputLayout の作成.... ",
                    [&] { return shaders.Layout(VertexType::kCopy, SimpleVertexShader()); });
}

void CopyRectThroughShader(Renderer& renderer, const CopyPass& pass) {
  FlushDrawBatch();
  if (!pass.target.view) return;
  BindState(renderer.state, pass);

  const auto draw = [&](VertexType type, const EmbeddedShader& vertexShader, const auto& corners) {
    if (!renderer.BindShaders(type, vertexShader, pass.shader ? pass.shader : PixelShader(renderer))) return;
    renderer.Draw(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, as_bytes(std::span(corners)), sizeof corners[0]);
  };
  if (!pass.vertices) return draw(VertexType::kCopy, SimpleVertexShader(), CornersOf(pass));

  std::array<CopyVertex, 4> corners = *pass.vertices;
  for (CopyVertex& corner : corners) corner.at = InClipSpace(corner.at, pass.target.size);
  draw(VertexType::kCopyEightCoordinates, EightCoordinateVertexShader(), corners);
}

void FillTarget(Renderer& renderer, const Target& target, Rgba color, std::optional<Rect> area) {
  FlushDrawBatch();
  if (!target.view) return;
  if (!area) {
    const auto channels = std::bit_cast<std::array<float, 4>>(ToColorF(color));
    renderer.Context().ClearRenderTargetView(target.view, channels.data());
  } else if (ID3D11PixelShader* const shader = PixelShader(renderer, standard_code::kFillPixel)) {
    renderer.constants.pixelBase.Edit().factor = ToColorF(color);
    CopyRectThroughShader(renderer, {.target = target, .to = *area, .shader = shader});
  }
}

}  // namespace varur::d3d11
