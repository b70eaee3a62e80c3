/*
 * Chooses the shaders that draw a model list from the device's buffers and fills the vertex
 * constants they read. The group function first tells whether a list can go this way at all. The
 * pixel shader follows from the mesh's shader number, unless the user's own shaders replace it.
 * The constants restate material, fog and lights as weights of 0 or 1, so that one program can
 * serve several cases.
 */
#include "media/d3d9/model_shaders.h"

#include <algorithm>

#include "media/d3d9/handle_objects.h"
#include "media/d3d9/model_buffers.h"
#include "media/d3d9/model_stages.h"
#include "media/d3d9/model_textures.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/lights.h"
#include "media/model/default_graphs.h"
#include "media/model/model_system.h"
#include "media/model/shader_choice.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

constexpr std::size_t kShaderLights = 4;
constexpr int kOutlineWidthRegister = 42;
// The four parameter vectors fill registers 56 to 59, right up to the light flags at 60; a fifth
// would overwrite the first light's flags.
constexpr int kParamsRegister = 56;
constexpr int kLightFlagsRegister = 60;

// The way to colour that a pixel number asks for: 0 the plain kinds, 1 toon, 2 shaded toon, 3 the kinds with
// programs of their own.
int ProgramOf(int pixelNumber) {
  // A kind other than 0 is tested first and wins over the toon digits.
  const ModelPixelNumber number = ReadModelPixelNumber(pixelNumber);
  if (number.kind != 0) return 3;
  return !number.toon ? 0 : number.shaded ? 2 : 1;
}

// A material with normal map layers but no texture behind its graph counts as having no normal
// map.
bool NormalMapShows(const ModelRecord& model, const ModelBaseMaterial& material) {
  return material.normalMapLayers != 0 && GraphTexture(ModelTextureGraph(model, material.normalMapTexture));
}

}  // namespace

// Empty where the list cannot be drawn by a shader, which includes either buffer having no device
// object. Otherwise 0 is a rigid list without packing, 2 an eight-bone list, and 1 the rest,
// packed rigid lists among them.
std::optional<int> ModelShaderGroupOf(const Renderer& renderer, const ModelRecord& model,
                                      const ModelBaseTriangleList& list) {
  if (!renderer.shaders.InUse() || list.type == ModelVertexType::kFreeBone || !list.buffer ||
      !VerticesOf(list.buffer->vertices) || !IndicesOf(list.buffer->indices))
    return std::nullopt;
  if (list.type == ModelVertexType::kRigid && !model.base->packDraw) return 0;
  return list.type == ModelVertexType::kEightBone ? 2 : 1;
}

IDirect3DPixelShader9* ModelPixelFor(Renderer& renderer, const MeshDraw& draw, bool outline) {
  // An outline drops its mesh's number, so a toon mesh does not get its toon program here.
  const int number = outline ? 0 : draw.numbers.pixel;
  if (ReadModelPixelNumber(number).pass == 1) return renderer.shaders.ShadowMapPixel(renderer.device);
  return renderer.shaders.ModelPixel(renderer.device, ProgramOf(number));
}

bool ModelLightsEachPixel(const Renderer& renderer, const ModelRecord& model, const MeshRecords& records) {
  const MaterialKind kind = records.Kind();
  // Plain materials follow the lighting switch, toon ones count as lit even with it off, and other
  // kinds are never lit.
  const bool lit = kind == MaterialKind::kPlain ? state.lighting : IsToon(kind);
  if (!lit || state.drawingIntoShadowMap) return false;
  return NormalMapShows(model, records.baseMaterial) || ModelShadowMapsShow() ||
         renderer.scene.ShaderIndices().moreThanThreeLights;
}

// `vertex` must hold the default shader on entry, since it is replaced only by a user's one, while
// `pixel` comes back null without one. False means that a handle is set but has no shader of that
// sort; `vertex` may already be replaced by then, if the pixel handle is the one that fails.
bool BindModelUserShaders(IDirect3DVertexShader9*& vertex, IDirect3DPixelShader9*& pixel) {
  pixel = nullptr;
  if (!GetModelShaderSwitches().userShaders) return true;
  const UserShaders& user = state.userShaders;
  const auto objectOf = [](int handle) -> const ShaderObject* {
    const ShaderRecord* const shader = GetShaderHandleObject(handle);
    return shader ? ObjectOf(*shader) : nullptr;
  };
  if (user.vertex > 0) {
    const ShaderObject* const object = objectOf(user.vertex);
    if (!object || !object->vertex) return false;
    vertex = object->vertex.Get();
  }
  if (user.pixel > 0) {
    const ShaderObject* const object = objectOf(user.pixel);
    if (!object || !object->pixel) return false;
    pixel = object->pixel.Get();
  }
  return true;
}

void BindModelUserPixelShader(Renderer& renderer, const MeshDraw& draw, IDirect3DPixelShader9* pixel, bool outline) {
  std::array<IDirect3DBaseTexture9*, StageProgram::kMaxStages> textures{};
  std::array<std::optional<Sampler>, StageProgram::kMaxStages> samplers;
  // Only an outline gathers textures and samplers afresh. The normal pass reuses the textures last
  // set for the mesh and leaves `samplers` empty, so the loop below changes no sampler.
  if (outline)
    PutUserTextures(textures, samplers, draw.anisotropy);
  else
    textures = draw.stageTextures;
  renderer.state.SetPixelShader(pixel, textures);
  WriteModelColors(renderer, true);
  for (std::size_t slot = 0; slot < samplers.size(); ++slot)
    if (samplers[slot]) renderer.state.SetSampler(static_cast<DWORD>(slot), *samplers[slot]);
}

void SetModelShaderConstants(Renderer& renderer, const MeshDraw& draw, const MeshRecords& records, bool outline,
                             float width, FogMode fog, bool ownPixelShader) {
  const ModelMaterial& material = records.material;
  const MaterialKind kind = records.Kind();
  const bool toon = IsToon(kind);
  const bool unlit = state.drawingIntoShadowMap || (kind == MaterialKind::kPlain ? !state.lighting : !toon);
  const auto weight = [&](bool way) { return !unlit && way ? 1.0f : 0.0f; };
  // A lit plain mesh gives 1, 0, 0, 0; the same mesh drawn into a shadow map gives 0, 0, 0, 1.
  const Vector4F ways{weight(kind == MaterialKind::kPlain), weight(kind == MaterialKind::kToon),
                      weight(kind == MaterialKind::kToonShaded), unlit ? 1.0f : 0.0f};
  const ColorF& color = material.outlineColor;
  const std::array<Vector4F, 4> values{
      ways,
      Vector4F{draw.specular ? 1.0f : 0.0f, draw.hueFromVolume && ownPixelShader ? 1.0f : 0.0f, 0,
               state.drawingIntoShadowMap ? 1.0f : 0.0f},
      Vector4F{color.red, color.green, color.blue, 1},
      Vector4F{fog == FogMode::kLinear ? 1.0f : 0.0f, fog == FogMode::kExponential ? 1.0f : 0.0f,
               fog == FogMode::kExponentialSquared ? 1.0f : 0.0f, 0}};
  renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kParamsRegister, values);

  // A toon material is lit by the shader even where the device's lighting is off for it, and its cone has no
  // falloff.
  const std::span<const LightRecord* const> lights = GetDeviceLights();
  // All four slots are written on every call, even without a light, so that no flags of an earlier
  // draw stay on.
  for (std::size_t slot = 0; slot < kShaderLights; ++slot) {
    // With the lighting switch off a toon list has no light in any slot, though it keeps its toon
    // weight.
    const LightType type =
        toon ? (state.lighting && slot < lights.size() ? lights[slot]->params.type : LightType::kUnset)
             : renderer.scene.EnabledLightType(static_cast<int>(slot));
    const float falloff = slot < lights.size() ? lights[slot]->params.falloff : 1;
    // A falloff of 0 is sent as 1e-11, so the shader does not receive zero.
    const Vector4F flags{type != LightType::kUnset ? 1.0f : 0.0f, type == LightType::kDirectional ? 1.0f : 0.0f,
                         type == LightType::kSpot ? 1.0f : 0.0f, toon ? 1.0f : std::max(falloff, 1e-11f)};
    // Slots lie seven registers apart: slot 2 has its flags at 60 + 14 = 74.
    renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kLightFlagsRegister + 7 * static_cast<int>(slot),
                                              std::array{flags});
  }
  // Other passes leave this register as it was, so only an outline may rely on it.
  if (outline)
    renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kOutlineWidthRegister,
                                              std::array{Vector4F{width, width, width, width}});
}

}  // namespace varur::d3d9
