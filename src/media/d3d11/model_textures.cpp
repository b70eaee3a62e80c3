#include "media/d3d11/model_textures.h"

#include <algorithm>

#include "media/d3d11/handle_objects.h"
#include "media/d3d11/scene_textures.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_settings.h"
#include "media/model/default_graphs.h"
#include "media/model/mesh_material.h"
#include "media/model/model_system.h"
#include "media/model/shader_choice.h"
#include "media/model/texture_coords.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

D3D11_FILTER FilterOf(TextureFilter filter) {
  switch (filter) {
    case TextureFilter::kPoint: return D3D11_FILTER_MIN_MAG_MIP_POINT;
    case TextureFilter::kAnisotropic: return D3D11_FILTER_ANISOTROPIC;
    default: return D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  }
}

void SetTextureSampler(Renderer& renderer, const MeshDraw& draw, int slot, const ModelTexture& texture) {
  renderer.state.SetSampler(
      slot, {FilterOf(texture.filter), texture.addressU, texture.addressV, TextureAddress::kClamp, draw.anisotropy});
}

// A slot's sampler follows its texture; a slot without a model texture keeps the sampler it has.
void BindTexture(Renderer& renderer, MeshDraw& draw, int slot, ID3D11ShaderResourceView* view,
                 const ModelTexture* texture) {
  renderer.state.SetTexture(slot, view);
  draw.named |= 1U << slot;
  if (view) draw.filled |= 1U << slot;
  if (texture) SetTextureSampler(renderer, draw, slot, *texture);
}

}  // namespace

ID3D11ShaderResourceView* GraphView(int graph) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record || record->image->pieces.empty()) return nullptr;
  const TextureObject* const object = ObjectOf(record->image->pieces.front());
  return object ? object->texture.View() : nullptr;
}

void EmptyUnnamedSlots(Renderer& renderer, const MeshDraw& draw) {
  for (int slot = 0; slot < kModelTextureSlots; ++slot)
    if ((draw.named & (1U << slot)) == 0) renderer.state.SetTexture(slot, nullptr);
}

void BindModelTextures(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const ModelMaterial& material,
                       MaterialKind kind) {
  const auto textureOf = [&](int index) -> const ModelTexture* {
    return index >= 0 && static_cast<std::size_t>(index) < model.textures.size()
               ? &model.textures[static_cast<std::size_t>(index)]
               : nullptr;
  };
  draw.named = 0;
  draw.filled = 0;
  // A layer whose graph has no record leaves its slot empty, and the programs draw as if it had no texture.
  draw.textured = false;
  if (material.diffuseLayers > 0) {
    ID3D11ShaderResourceView* const diffuse = GraphView(ModelTextureGraph(model, material.diffuseTextures[0]));
    BindTexture(renderer, draw, 0, diffuse, textureOf(material.diffuseTextures[0]));
    draw.textured = diffuse != nullptr;
  } else {
    BindTexture(renderer, draw, 0, GraphView(ModelNoTextureGraph(0)), nullptr);
  }
  draw.secondLayer = 0;
  if (material.diffuseLayers > 1) {
    ID3D11ShaderResourceView* const layer = GraphView(ModelTextureGraph(model, material.diffuseTextures[1]));
    BindTexture(renderer, draw, 7, layer, textureOf(material.diffuseTextures[1]));
    if (layer) draw.secondLayer = static_cast<int>(material.diffuseBlends[1]) + 1;
  }
  draw.specularMap = false;
  if (material.specularMapLayers > 0) {
    ID3D11ShaderResourceView* const map = GraphView(ModelTextureGraph(model, material.specularMapTexture));
    BindTexture(renderer, draw, 2, map, textureOf(material.specularMapTexture));
    draw.specularMap = map != nullptr;
  } else {
    BindTexture(renderer, draw, 2, GraphView(ModelNoTextureGraph(0)), nullptr);
  }
  draw.sphereMap = 0;
  if (!IsToon(kind)) return;

  // Any toon material may name a sphere map; only a shaded one reflects it, added or multiplied.
  if (material.sphereMapTexture >= 0) {
    ID3D11ShaderResourceView* const sphere = GraphView(ModelSphereMapGraph(model, material));
    BindTexture(renderer, draw, 5, sphere, textureOf(material.sphereMapTexture));
    if (sphere && kind == MaterialKind::kToonShaded && (material.sphereMapBlend == 1 || material.sphereMapBlend == 2))
      draw.sphereMap = material.sphereMapBlend;
  }
  // A gradation of the model's is read as its texture says. The default gradations clamp: whatever sampler an
  // earlier draw left in their slots would otherwise decide how their ends are read.
  const auto gradation = [&](int slot, int index, bool shaded) {
    if (index >= 0) {
      BindTexture(renderer, draw, slot, GraphView(ModelTextureGraph(model, index)), textureOf(index));
      return;
    }
    // A shaded toon material without a diffuse gradation is shaded by its light alone.
    BindTexture(renderer, draw, slot, GraphView(shaded ? ModelNoTextureGraph(0) : ModelDefaultToonGraph(index)),
                nullptr);
    renderer.state.SetSampler(slot, {D3D11_FILTER_MIN_MAG_MIP_LINEAR});
  };
  gradation(3, material.toonDiffuseTexture, kind == MaterialKind::kToonShaded);
  gradation(4, material.toonSpecularTexture, false);
  // A colour's hue at full brightness, for the toon shading of each pixel.
  ID3D11ShaderResourceView* const volume = renderer.maxBrightnessVolume.Get();
  BindTexture(renderer, draw, 6, volume, nullptr);
  renderer.state.SetSampler(6, {D3D11_FILTER_MIN_MAG_MIP_LINEAR});
  draw.volumeBound = volume != nullptr;
}

void BindUserTextures(Renderer& renderer, MeshDraw& draw) {
  if (!GetModelShaderSwitches().userShaders) return;
  int last = -1;
  for (int slot = 0; slot < kSamplerCount; ++slot) {
    const int handle = state.userShaders.textures[static_cast<std::size_t>(slot)];
    if (handle == 0) continue;
    for (int gap = std::max(kModelTextureSlots, last + 1); gap < slot; ++gap) renderer.state.SetTexture(gap, nullptr);
    last = slot;
    ID3D11ShaderResourceView* view = GraphView(handle);
    if (!view) {
      const ShadowMapRecord* const map = GetShadowMapHandleObject(handle);
      const TextureObject* const object = map ? ObjectOf(*map) : nullptr;
      view = object ? object->texture.View() : nullptr;
    }
    if (!view) {
      if (slot >= kModelTextureSlots) renderer.state.SetTexture(slot, nullptr);
      continue;
    }
    const SamplerAddress& address = state.samplers[static_cast<std::size_t>(slot)];
    renderer.state.SetTexture(slot, view);
    draw.filled |= 1U << slot;
    renderer.state.SetSampler(slot, {FilterFor(state.interpolation), address.u, address.v, address.w, draw.anisotropy});
    // The programs read the diffuse slot only where something stands in it, and work a toon material's hues out
    // themselves where the brightness volume's slot is taken.
    if (slot == 0) draw.textured = true;
    if (slot == 6) draw.volumeBound = false;
  }
}

void BindSurfaceMaps(Renderer& renderer, MeshDraw& draw, const ModelRecord* model, const ModelBaseMaterial* material) {
  draw.normalMap = false;
  if (model && material && material->normalMapLayers > 0) {
    const int index = material->normalMapTexture;
    if (ID3D11ShaderResourceView* const map = GraphView(ModelTextureGraph(*model, index))) {
      const bool known = index >= 0 && static_cast<std::size_t>(index) < model->textures.size();
      BindTexture(renderer, draw, 1, map, known ? &model->textures[static_cast<std::size_t>(index)] : nullptr);
      draw.normalMap = true;
    }
  }
  draw.shadowed = state.shadowMapCount != 0 && !state.drawingIntoShadowMap;
  if (!draw.shadowed) return;
  BindShadowMaps(renderer);
  for (int slot = kFirstShadowMapSlot; slot < kFirstShadowMapSlot + kShadowMapSlots; ++slot) draw.named |= 1U << slot;
}
std::array<int, 4> SurfaceParams(const MeshDraw& draw, ColorRule rule) {
  return {draw.normalMap ? 1 : 0, draw.shadowed ? 1 : 0, state.drawingIntoShadowMap ? 1 : 0, static_cast<int>(rule)};
}

}  // namespace varur::d3d11
