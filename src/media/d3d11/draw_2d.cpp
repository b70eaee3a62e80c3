#include "media/d3d11/draw_2d.h"

#include <vector>

#include "media/d3d11/handle_objects.h"
#include "media/d3d11/scene_textures.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

constexpr AlphaThreshold kEverythingPasses{Comparison::kGreater, -1};

void BindTexture(StateCache& cache, int slot, const DeviceObject* texture, const DrawSetup& setup) {
  if (!texture) return;
  const SamplerAddress address = setup.request.callersVertices ? state.samplers[slot] : SamplerAddress{};
  cache.SetTexture(slot, AsTextureObject(texture)->texture.View());
  cache.SetSampler(slot, {FilterFor(setup.interpolation), address.u, address.v, address.w, setup.maxAnisotropy});
}

void BindState(StateCache& cache, const DrawSetup& setup) {
  BindTexture(cache, 0, setup.request.texture, setup);
  BindTexture(cache, 1, setup.request.blendTexture, setup);
  const DepthSettings depth = state.depth2D.test ? state.depth2D : DepthSettings{};
  cache.SetBlend(setup.blend, setup.mode);
  cache.SetDepthTest({depth.test, depth.write, depth.comparison});
  cache.SetRasterizer({state.fillMode, setup.request.callersVertices ? state.cullMode : CullMode::kNone, depth.bias});
}

PixelBaseConstants ConstantsFor(const DrawSetup& setup, AlphaThreshold alphaTest) {
  return {.factor = {0, 0, static_cast<float>(setup.weight.gain), static_cast<float>(setup.weight.offset) / 255},
          .alphaReference = static_cast<float>(alphaTest.reference) / 255,
          .alphaComparison = alphaTest.comparison,
          .ignoreTextureAlpha = setup.opaqueTexture ? 1.0f : 0.0f,
          .colorOffset = ToColorF(setup.colorOffset)};
}

// This device has no fans.
std::vector<std::byte> FanAsTriangles(const VertexRun& fan) {
  std::vector<std::byte> triangles;
  for (int last = 2; last < fan.Count(); ++last) {
    for (const int index : {0, last - 1, last}) {
      const auto vertex = fan.bytes.subspan(index * fan.stride, fan.stride);
      triangles.insert(triangles.end(), vertex.begin(), vertex.end());
    }
  }
  return triangles;
}

}  // namespace

void Draw2D(Renderer& renderer, const DrawSetup& setup, const VertexRun& run) {
  const AlphaThreshold alphaTest = setup.alphaTest.value_or(kEverythingPasses);
  const auto type = static_cast<VertexType>(run.kind);
  ID3D11PixelShader* const pixelShader = renderer.shaders.Pixel(
      StandardPixelShader(setup.source, setup.rule, alphaTest.comparison != Comparison::kGreater));
  if (!renderer.BindShaders(type, StandardVertexShader(type), pixelShader)) return;
  renderer.BindDrawTargets();
  BindState(renderer.state, setup);
  // For the user shaders that read them.
  if (state.shadowMapCount > 0) BindShadowMaps(renderer);
  renderer.constants.pixelBase.Set(ConstantsFor(setup, alphaTest));

  if (run.type == PrimitiveType::kTriangleFan) {
    renderer.Draw(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, FanAsTriangles(run), run.stride);
  } else {
    renderer.Draw(static_cast<D3D11_PRIMITIVE_TOPOLOGY>(run.type), run.bytes, run.stride);
  }
}

}  // namespace varur::d3d11
