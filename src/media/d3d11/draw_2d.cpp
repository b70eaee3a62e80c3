#include "media/d3d11/draw_2d.h"

#include <array>
#include <optional>
#include <vector>

#include "media/d3d11/handle_objects.h"
#include "media/d3d11/scene_textures.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

constexpr AlphaThreshold kEverythingPasses{Comparison::kGreater, -1};

void BindSampler(StateCache& cache, int slot, const DrawSetup& setup) {
  const SamplerAddress address = setup.request.callersVertices ? state.samplers[slot] : SamplerAddress{};
  cache.SetSampler(slot, {FilterFor(setup.interpolation), address.u, address.v, address.w, setup.maxAnisotropy});
}

// The draw's textures from slot 0 and the shadow maps in use from kFirstShadowMapSlot, for the user shaders that read
// them. Every slot below the last one that gets a view and gets none is emptied, so that no shader reads what an
// earlier draw left there; the slots above it keep theirs.
void BindTextures(StateCache& cache, const DrawSetup& setup) {
  std::array<ID3D11ShaderResourceView*, kSamplerCount> views{};
  int count = 0;
  const auto put = [&](int slot, ID3D11ShaderResourceView* view) {
    views[slot] = view;
    count = slot + 1;
  };
  if (const DeviceObject* const texture = setup.request.texture) {
    put(0, AsTextureObject(texture)->texture.View());
    BindSampler(cache, 0, setup);
  }
  if (const DeviceObject* const texture = setup.request.blendTexture) {
    put(1, AsTextureObject(texture)->texture.View());
    BindSampler(cache, 1, setup);
  }
  if (state.shadowMapCount > 0) {
    for (int slot = kFirstShadowMapSlot; const int handle : state.shadowMaps) {
      if (const ShadowMapRecord* const map = handle > 0 ? GetShadowMapHandleObject(handle) : nullptr) {
        const TextureObject* const object = ObjectOf(*map);
        put(slot, object ? object->texture.View() : nullptr);
        cache.SetSampler(slot, {D3D11_FILTER_MIN_MAG_MIP_LINEAR});
      }
      ++slot;
    }
  }
  for (int slot = 0; slot < count; ++slot) cache.SetTexture(slot, views[slot]);
}

void BindState(StateCache& cache, const DrawSetup& setup) {
  BindTextures(cache, setup);
  const DepthSettings depth = state.depth2D.test ? state.depth2D : DepthSettings{};
  cache.SetBlend(setup.blend, setup.mode);
  cache.SetDepthTest({depth.test, depth.write, depth.comparison});
  cache.SetRasterizer({state.fillMode, setup.request.callersVertices ? state.cullMode : CullMode::kNone, depth.bias});
}

// The factor colour carries a blend texture's weight; draws of other sources leave it as it was.
std::optional<ColorF> FactorFor(const DrawSetup& setup) {
  const auto offset = static_cast<float>(setup.weight.offset) / 255;
  switch (setup.source) {
    case PixelSource::kRatio: return ColorF{1, 1, 1, offset};
    case PixelSource::kWipe: return ColorF{0, 0, static_cast<float>(setup.weight.gain), offset};
    default: return std::nullopt;
  }
}

PixelBaseConstants ConstantsFor(const DrawSetup& setup, AlphaThreshold alphaTest, const ColorF& previousFactor) {
  return {.factor = FactorFor(setup).value_or(previousFactor),
          .alphaReference = static_cast<float>(alphaTest.reference) / 255,
          .alphaComparison = alphaTest.comparison,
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
      StandardPixelShader(setup.source, setup.rule, alphaTest.comparison != Comparison::kGreater, setup.opaqueTexture));
  if (!renderer.BindShaders(type, StandardVertexShader(type), pixelShader)) return;
  renderer.BindDrawTargets();
  BindState(renderer.state, setup);
  renderer.constants.pixelBase.Set(ConstantsFor(setup, alphaTest, renderer.constants.pixelBase.Get().factor));
  // 2D vertices take their own colours, and have no highlight.
  if (constexpr Vector4F kFlags2D{1, 1, 0, 0}; renderer.constants.transform.Get().vertexFlags != kFlags2D) {
    renderer.constants.transform.Edit().vertexFlags = kFlags2D;
  }

  if (run.type == PrimitiveType::kTriangleFan) {
    renderer.Draw(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, FanAsTriangles(run), run.stride);
  } else {
    renderer.Draw(static_cast<D3D11_PRIMITIVE_TOPOLOGY>(run.type), run.bytes, run.stride);
  }
}

}  // namespace varur::d3d11
