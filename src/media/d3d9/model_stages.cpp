#include "media/d3d9/model_stages.h"

#include <algorithm>
#include <array>

#include "media/d3d9/handle_objects.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/lights.h"
#include "media/model/default_graphs.h"
#include "media/model/mesh_material.h"
#include "media/model/toon_lighting.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// The toon lighting on the processor takes this many of the device's lights, as the device's own constants do.
constexpr std::size_t kToonLights = 4;

VectorF Through(const MatrixF& m, VectorF v, bool translate) {
  VectorF out{v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
              v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
  if (translate) out = out + VectorF{m.m[3][0], m.m[3][1], m.m[3][2]};
  return out;
}

class StageMaker {
 public:
  StageMaker(const ModelRecord& model, const FixedStageChoice& choice) : model_(model), choice_(choice) {}

  FixedStages Make(const ModelMaterial& material) {
    const MaterialKind kind = choice_.kind;
    const int meshSets = choice_.meshSets;
    StageProgram& program = stages_.program;
    // The first layer, or white without one. A stage whose texture is gone reads its other argument alone, so the
    // layer's part of the colour is left out, as the programs leave it out.
    IDirect3DBaseTexture9* const diffuse =
        material.diffuseLayers > 0 ? Sampled(material.diffuseTextures[0], false) : GraphTexture(ModelNoTextureGraph(0));
    program.Add({.color = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                 .alpha = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                 .texture = diffuse});
    // Toon materials shade by their gradations instead, as the other device's programs do. The second layer is
    // added, multiplied or multiplied twice, and any other blend draws it over by its alpha; the alpha stays the
    // first layer's. A mesh with one coordinate set reads both layers by it, as the device's own vertices hold it.
    if (material.diffuseLayers > 1 && !IsToon(kind)) {
      const D3DTEXTUREOP operation = [&] {
        switch (material.diffuseBlends[1]) {
          case LayerBlend::kAdd: return D3DTOP_ADD;
          case LayerBlend::kMultiply: return D3DTOP_MODULATE;
          case LayerBlend::kMultiply2: return D3DTOP_MODULATE2X;
          default: return D3DTOP_BLENDTEXTUREALPHA;
        }
      }();
      program.Add({.color = {operation, D3DTA_TEXTURE, D3DTA_CURRENT},
                   .texture = Sampled(material.diffuseTextures[1], false),
                   .coordinateSet = meshSets >= 2 ? 1u : 0u});
    }
    if (IsToon(kind)) AddToonStages(material);
    AddFactorStages(program, choice_.blend, choice_.factor);
    return std::move(stages_);
  }

 private:
  // The texture of the Model's texture `index`, whose sampler is noted for its stage: as the texture asks, or with
  // its filter but clamped where it is read up to its edges (a gradation, a sphere map).
  IDirect3DBaseTexture9* Sampled(int index, bool clamped, int graph = -1) {
    IDirect3DBaseTexture9* const texture = GraphTexture(graph >= 0 ? graph : ModelTextureGraph(model_, index));
    const ModelTexture* const record = index >= 0 && static_cast<std::size_t>(index) < model_.textures.size()
                                           ? &model_.textures[static_cast<std::size_t>(index)]
                                           : nullptr;
    Sampler sampler = ModelTextureSampler(record, choice_.anisotropy);
    if (clamped) sampler.address = {};
    if (texture) stages_.samplers.emplace_back(texture, sampler);
    return texture;
  }

  // A gradation: the material's texture, or for a negative index the default graph of that index.
  IDirect3DBaseTexture9* Gradation(int index) {
    return index >= 0 ? Sampled(index, true) : GraphTexture(ModelDefaultToonGraph(index));
  }

  // Toon materials, lit on the processor: the vertex colours hold the hue of the light, the two coordinate sets after
  // the mesh's own hold the diffuse and specular brightness that the gradations turn into shades. A shaded toon
  // material's second set holds the normal in view space instead, to read its sphere map by.
  void AddToonStages(const ModelMaterial& material) {
    const MaterialKind kind = choice_.kind;
    StageProgram& program = stages_.program;
    const auto brightness = static_cast<DWORD>(choice_.meshSets);
    const DWORD second = brightness + 1;
    // The sphere map is added (blend 1) or multiplied (2); any other blend but 3, which these stages do not draw,
    // reads it and passes the colour on.
    if (kind == MaterialKind::kToonShaded && material.sphereMapTexture >= 0 && material.sphereMapBlend != 3) {
      const TextureStage sphere{
          .texture = Sampled(material.sphereMapTexture, true, ModelSphereMapGraph(model_, material)),
          .coordinateSet = second};
      if (material.sphereMapBlend == 1 || material.sphereMapBlend == 2) {
        TextureStage blended = sphere;
        blended.color = {material.sphereMapBlend == 1 ? D3DTOP_ADD : D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT};
        program.Add(blended);
      } else {
        program.Add(sphere);
      }
    }
    // The diffuse gradation shades the hue: multiplied (blend 2), or by as much as its alpha says. The specular one
    // adds the highlight's shade: whole (blend 1), or by its alpha. An opaque gradation does the same either way.
    // Weighing by the gradation's alpha and tinting the highlight need the second register.
    const bool temp = choice_.tempRegister;
    // Without shaders even a shaded toon material without a diffuse gradation takes the default one. A gradation whose
    // image is gone adds no stage, so that the hue is left unshaded and no highlight is added, as on the other
    // device: the device reads such a stage's other argument alone, which here halves the shaded colour or adds it
    // again as the highlight.
    IDirect3DBaseTexture9* const shade = Gradation(material.toonDiffuseTexture);
    if (shade) {
      if (material.toonDiffuseBlend == 2 || !temp) {
        program.Add(
            {.color = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT}, .texture = shade, .coordinateSet = brightness});
      } else {
        // The shade, drawn towards white (the factor's colour) where the gradation is clear, then multiplied.
        program.Add({.color = {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR},
                     .texture = shade,
                     .coordinateSet = brightness});
        program.MarkLastToTemp();
        program.Add({.color = {D3DTOP_MODULATE, D3DTA_TEMP, D3DTA_CURRENT}});
      }
    }
    if (kind == MaterialKind::kToonShaded) {
      program.Add({.color = {D3DTOP_ADD, D3DTA_SPECULAR, D3DTA_CURRENT}, .coordinateSet = brightness});
      return;
    }
    IDirect3DBaseTexture9* const shine = Gradation(material.toonSpecularTexture);
    if (!shine) return;
    if (!temp) {
      // Without a second register the gradation cannot be tinted by the highlight's hue.
      program.Add({.color = {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_CURRENT}, .texture = shine, .coordinateSet = second});
      return;
    }
    // The shaded colour waits in the second register while the highlight is tinted, then the highlight is added.
    program.MarkLastToTemp();
    program.Add({.color = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_SPECULAR},
                 .alpha = {D3DTOP_SELECTARG1, D3DTA_TEXTURE},
                 .texture = shine,
                 .coordinateSet = second});
    if (material.toonSpecularBlend != 1)
      program.Add({.color = {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_CURRENT | D3DTA_ALPHAREPLICATE}});
    program.Add({.color = {D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TEMP}, .alpha = {D3DTOP_SELECTARG1, D3DTA_TEMP}});
  }

  const ModelRecord& model_;
  const FixedStageChoice& choice_;
  FixedStages stages_;
};

}  // namespace

IDirect3DBaseTexture9* GraphTexture(int graph) {
  TextureObject* const object = graph >= 0 ? ObjectOfHandle(graph) : nullptr;
  return object ? object->ForReading().Get() : nullptr;
}

Sampler ModelTextureSampler(const ModelTexture* texture, int anisotropy) {
  if (!texture) return kClampedLinear;
  switch (texture->filter) {
    case TextureFilter::kPoint:
      return {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE, {texture->addressU, texture->addressV}, anisotropy};
    case TextureFilter::kAnisotropic:
      return {D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, {texture->addressU, texture->addressV}, anisotropy};
    default: return {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE, {texture->addressU, texture->addressV}, anisotropy};
  }
}

// A multiplied draw reads no alpha, so its colour fades towards white instead, by what the factor leaves clear;
// premultiplied images hold their alpha in their colours, which therefore fade by the factor too. An opaque factor
// adds no stage.
void AddFactorStages(StageProgram& program, BlendMode blend, D3DCOLOR factor) {
  program.factor = factor;
  if (factor >> 24 == 0xFF) return;
  if (blend == BlendMode::kMultiplyAlpha) {
    program.Add({.color = {D3DTOP_BLENDFACTORALPHA, D3DTA_CURRENT, D3DTA_TFACTOR}});  // the factor is white
    return;
  }
  if (IsPremultipliedBlend(blend)) {
    program.Add({.color = {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE},
                 .alpha = {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR}});
    return;
  }
  program.Add({.alpha = {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR}});
}

Sampler FixedStages::SamplerOf(const TextureStage& stage) const {
  const auto found = std::ranges::find(samplers, stage.texture, &std::pair<IDirect3DBaseTexture9*, Sampler>::first);
  return found != samplers.end() ? found->second : kClampedLinear;
}

FixedStages MakeFixedStages(const ModelRecord& model, const ModelMaterial& material, const FixedStageChoice& choice) {
  return StageMaker(model, choice).Make(material);
}

void LightToonVertices(const ModelRecord& model, ModelBaseTriangleList& list, const ProcessorVertexLayout& layout,
                       const MatrixF* world, bool normalize, const Material& colors) {
  const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
  const ModelMaterial& material =
      model.materials[static_cast<std::size_t>(model.meshes[static_cast<std::size_t>(list.mesh)].material)];
  std::vector<ToonLight> lights;
  for (const LightRecord* const light : GetDeviceLights()) {
    if (lights.size() == kToonLights) break;
    if (state.lighting) lights.push_back(ToonLightOf(light->params, colors.ambient));
  }
  ToonSurface surface;
  surface.kind = model.base->materials[static_cast<std::size_t>(mesh.material)].kind;
  surface.sphere = surface.kind == MaterialKind::kToonShaded && material.sphereMapTexture >= 0;
  surface.power = colors.power;
  surface.ambientTerm = ModelAmbientTerm(colors);
  const std::array<std::uint8_t, 4> diffuse = ColorBytes(colors.diffuse);
  const std::array<std::uint8_t, 4> specular = ColorBytes(colors.specular);
  const MatrixF& view = state.transforms.view.single;
  const auto size = static_cast<std::size_t>(layout.Size());
  for (int v = 0; v < list.vertexCount; ++v) {
    std::byte* const at = list.processorVertices.data() + size * static_cast<std::size_t>(v);
    const MeshVertex& source = mesh.vertices[static_cast<std::size_t>(list.meshVertices[static_cast<std::size_t>(v)])];
    surface.diffuse = mesh.useVertexDiffuse ? ArgbBytes(source.diffuse) : diffuse;
    surface.specular = mesh.useVertexSpecular ? ArgbBytes(source.specular) : specular;
    VectorF position = Get<VectorF>(at + layout.kPosition);
    VectorF normal = Get<VectorF>(at + layout.kNormal);
    if (world) {
      position = Through(*world, position, true);
      normal = NormalizeVectorF(Through(*world, normal, false));
    }
    if (normalize) normal = NormalizeVectorF(normal);
    const ToonVertex lit = LightToonVertex(surface, lights, view, position, normal);
    Put(at + layout.kDiffuse, lit.diffuse);
    Put(at + layout.kSpecular, lit.specular);
    const std::size_t toon = layout.kSets + 16 * static_cast<std::size_t>(layout.sets);
    Put(at + toon, std::array<float, 4>{lit.set1[0], lit.set1[1], 1, 1});
    if (lit.writesSet2) Put(at + toon + 16, std::array<float, 4>{lit.set2[0], lit.set2[1], 1, 1});
  }
}

}  // namespace varur::d3d9
