#include "media/d3d9/model_textures.h"

#include <algorithm>

#include "media/d3d9/backend.h"
#include "media/d3d9/model_stages.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/lights.h"
#include "media/model/default_graphs.h"
#include "media/model/model_system.h"
#include "media/model/shader_choice.h"
#include "media/model/texture_coords.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// Without shaders the texture-coordinate matrix reaches this many stages.
constexpr int kMovedStages = 4;

constexpr DWORD kAllColorChannels =
    D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;
constexpr int kRoutingRegister = 82;
constexpr DWORD kRoutedOutputs = 4;
constexpr int kTextureCoordRegister = 88;
// The slots of the model pixel shaders are 0 diffuse, 1 normal map, 2 specular map, 3 and 4 the gradations, 5 the
// sphere map, 6 the brightness volume, 7 the second layer and 8 to 10 the shadow maps.
constexpr DWORD kBrightnessSlot = 6;
constexpr std::size_t kFirstShadowMapSlot = 8;
constexpr int kOutlineRegister = 6;  // of the pixel shaders
constexpr int kPixelParamsRegister = 23;
constexpr int kPixelVolumeRegister = 28;
constexpr int kPixelSurfaceRegister = 30;
constexpr int kPixelLightFlagsRegister = 74;  // and 7 on for each further light
constexpr int kPixelShaderLightSlots = 6;

// Into a shadow map go depths, which the stages cannot write: the map keeps what it holds and only the depth buffer
// takes the model.
void SetProgram(Renderer& renderer, MeshDraw& draw, const StageProgram& program) {
  draw.stageTextures.fill(nullptr);
  std::size_t stage = 0;
  for (const TextureStage& each : program.Stages()) draw.stageTextures[stage++] = each.texture;
  renderer.state.SetStageProgram(program);
  WriteModelColors(renderer, !state.drawingIntoShadowMap);
}

// The texture stages of the fixed-function path. The toon gradations read the coordinates after the mesh's own
// sets.
void SetTextures(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const ModelFrame& frame,
                 const ModelMaterial& material, MaterialKind kind, int meshSets) {
  const FixedStages stages = MakeFixedStages(model, material,
                                             {.kind = kind,
                                              .meshSets = meshSets,
                                              .blend = draw.blendMode,
                                              .factor = draw.factor,
                                              .tempRegister = renderer.device.HasMiscCap(D3DPMISCCAPS_TSSARGTEMP),
                                              .anisotropy = draw.anisotropy});
  // The frame's matrix and the first layer's scale move the coordinates of the first stages. A toon material's
  // stages after the first read the brightness of its lighting, which no texture matrix may move.
  const std::optional<MatrixF> coords = ModelTextureMatrix(model, frame, material);
  const int moved = IsToon(kind) ? 1 : kMovedStages;
  for (int each = 0; each < kMovedStages; ++each)
    renderer.scene.SetTextureTransform(coords.has_value() && each < moved, coords.value_or(MatrixF::Identity()), each);
  SetProgram(renderer, draw, stages.program);
  DWORD stage = 0;
  for (const TextureStage& each : stages.program.Stages()) renderer.state.SetSampler(stage++, stages.SamplerOf(each));
}

// What a pixel shader's number says of the parts of its colour that reach it as constants.
struct PixelDigits {
  bool bump = false;
  bool specularMap = false;
  bool toonSpecularAdded = false;
  bool toonMultiplied = false;
  int sphere = 0;
  int layer = 0;
};
template <typename Number>
PixelDigits DigitsOf(const Number& n) {
  return {n.bump, n.specularMap, n.toonSpecularAdded, n.toonMultiplied, n.sphere, n.layer};
}

void SetShaderTextureMatrix(Renderer& renderer, const MatrixF& m) {
  const std::array<Vector4F, 2> columns{Vector4F{m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]},
                                        Vector4F{m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]}};
  renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kTextureCoordRegister, columns);
}

// The shader path's textures in the slots that the model pixel shaders read, and what the pixel number (PL for the
// pair that lights each pixel, P for the others) says of the rest in their constants. A texture whose graph is gone
// leaves its slot empty, and its part of the colour out.
void SetShaderTextures(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records,
                       IDirect3DPixelShader9* pixel, bool perPixel) {
  const ModelMaterial& material = records.material;
  const MaterialKind kind = records.Kind();
  const bool toon = IsToon(kind);
  const ModelPerPixelNumber perPixelNumber = ReadModelPerPixelNumber(draw.numbers.perPixelPixel);
  const PixelDigits number = perPixel ? DigitsOf(perPixelNumber) : DigitsOf(ReadModelPixelNumber(draw.numbers.pixel));
  const auto textureOf = [&](int index) -> const ModelTexture* {
    return index >= 0 && static_cast<std::size_t>(index) < model.textures.size()
               ? &model.textures[static_cast<std::size_t>(index)]
               : nullptr;
  };
  std::array<IDirect3DBaseTexture9*, StageProgram::kMaxStages> slots{};
  std::array<std::optional<Sampler>, StageProgram::kMaxStages> samplers;
  const auto put = [&](std::size_t slot, int graph, const ModelTexture* texture) {
    slots[slot] = GraphTexture(graph);
    samplers[slot] = ModelTextureSampler(texture, draw.anisotropy);
    return slots[slot] != nullptr;
  };
  const auto putIndex = [&](std::size_t slot, int index) {
    return put(slot, ModelTextureGraph(model, index), textureOf(index));
  };
  if (material.diffuseLayers <= 0 || !putIndex(0, material.diffuseTextures[0])) put(0, ModelNoTextureGraph(0), {});
  if (records.baseMaterial.normalMapLayers != 0) putIndex(1, records.baseMaterial.normalMapTexture);
  const bool specularMap = material.specularMapLayers != 0 && putIndex(2, material.specularMapTexture);
  if (!specularMap && toon) put(2, ModelNoTextureGraph(0), {});
  bool sphere = false;
  if (toon) {
    // A negative gradation index takes the default graph of that index; a shaded toon material's diffuse one is
    // white then, so that its light alone shades it. A diffuse gradation whose image is gone is white too, which
    // leaves the hue unshaded as the other device and the stages leave it; the empty slot would read black.
    const auto gradation = [&](std::size_t slot, int index, bool shaded) {
      if (index >= 0) return putIndex(slot, index) || (slot == 3 && put(slot, ModelNoTextureGraph(0), {}));
      return put(slot, shaded ? ModelNoTextureGraph(0) : ModelDefaultToonGraph(index), {});
    };
    gradation(3, material.toonDiffuseTexture, kind == MaterialKind::kToonShaded);
    gradation(4, material.toonSpecularTexture, false);
    sphere = material.sphereMapTexture >= 0 &&
             put(5, ModelSphereMapGraph(model, material), textureOf(material.sphereMapTexture));
  }
  const bool layer = material.diffuseLayers > 1 && putIndex(7, material.diffuseTextures[1]);
  // The shadow maps in use, but not while one of them is being drawn into.
  if (!state.drawingIntoShadowMap) {
    for (std::size_t map = 0; map < state.shadowMaps.size(); ++map)
      if (state.shadowMaps[map] > 0) put(kFirstShadowMapSlot + map, state.shadowMaps[map], {});
  }
  if (GetModelShaderSwitches().userShaders) PutUserTextures(slots, samplers, draw.anisotropy);
  draw.stageTextures = slots;

  SetShaderTextureMatrix(renderer,
                         ModelTextureMatrix(model, records.frame, material, true).value_or(MatrixF::Identity()));
  renderer.scene.SetTextureTransform(false, MatrixF::Identity(), 0);
  // Coordinate outputs 0 to 3 take the mesh's two sets, the toon brightness and the highlight's brightness.
  std::array<Vector4F, kRoutedOutputs> routes{};
  routes[0].x = routes[1].y = routes[2].z = routes[3].w = 1;
  renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kRoutingRegister, routes);

  const std::array<float, 4> layers{number.layer == 1 ? 1.0f : 0.0f, number.layer == 2 ? 1.0f : 0.0f,
                                    number.layer == 3 ? 1.0f : 0.0f, number.layer == 4 ? 1.0f : 0.0f};
  const Vector4F switches{number.specularMap && specularMap ? 1.0f : 0.0f, number.sphere == 2 && sphere ? 1.0f : 0.0f,
                          number.sphere == 1 && sphere ? 1.0f : 0.0f, number.toonMultiplied ? 1.0f : 0.0f};
  SetModelPixelConstants(renderer, draw, draw.blendMode,
                         layer ? Vector4F{layers[0], layers[1], layers[2], layers[3]} : Vector4F{}, switches,
                         number.toonSpecularAdded);
  // For the programs that light each pixel: whether a normal map and shadow maps are there, and for each light
  // whether it is on, has a position and is a spot, and which of the three that the shadow maps shadow it is. PL
  // numbers the kinds of the lights in the six slots, as they were before a toon material switched the device's
  // lighting off.
  renderer.constants.pixelFloats.SetValues(
      ConstantLayer::kModel, kPixelSurfaceRegister,
      std::array{Vector4F{number.bump && slots[1] ? 1.0f : 0.0f, ModelShadowMapsShow() ? 1.0f : 0.0f, 0, 0}});
  std::array<int, kPixelShaderLightSlots> kinds{};
  CombinationKinds(perPixelNumber.lightKinds, kinds);
  for (int slot = 0; slot < kPixelShaderLightSlots; ++slot) {
    const auto type = static_cast<LightType>(kinds[static_cast<std::size_t>(slot)]);
    const auto is = [](bool on) { return on ? 1.0f : 0.0f; };
    const std::array flags{
        Vector4F{is(type != LightType::kUnset), is(type == LightType::kPoint || type == LightType::kSpot),
                 is(type == LightType::kSpot), 0},
        Vector4F{is(slot == 0), is(slot == 1), is(slot == 2), 0}};
    renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kPixelLightFlagsRegister + 7 * slot, flags);
  }
  // For the user's programs: a toon material's outline colour and how many outline widths make a unit.
  if (toon) {
    const ColorF& color = material.outlineColor;
    const float perUnit = 1 / material.outlineWidth;
    renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kOutlineRegister,
                                             std::array{Vector4F{color.red, color.green, color.blue, color.alpha},
                                                        Vector4F{perUnit, perUnit, perUnit, perUnit}});
  }
  if (state.drawingIntoShadowMap && !pixel) {
    // Depths, which the stages cannot write: the map keeps what it holds and only the depth buffer takes the model.
    renderer.state.SetStageProgram(StageProgram{{.color = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE},
                                                 .alpha = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                                 .texture = slots[0]}});
    WriteModelColors(renderer, false);
  } else {
    renderer.state.SetPixelShader(pixel, slots);
    WriteModelColors(renderer, true);
  }
  for (std::size_t slot = 0; slot < slots.size(); ++slot)
    if (slots[slot]) renderer.state.SetSampler(static_cast<DWORD>(slot), samplers[slot].value_or(kClampedLinear));
  // The brightness volume for a toon material where no user's texture takes its slot: its programs look up the
  // hues at full brightness there, and work them out without it.
  draw.hueFromVolume = false;
  if (kind == MaterialKind::kToon && !slots[kBrightnessSlot]) {
    if (IDirect3DVolumeTexture9* const volume = renderer.maxBrightnessVolume.Get()) {
      renderer.state.SetTexture(kBrightnessSlot, volume);
      renderer.state.SetSampler(kBrightnessSlot, kClampedLinear);
      draw.hueFromVolume = true;
    }
  }
  renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kPixelVolumeRegister,
                                           std::array{Vector4F{draw.hueFromVolume ? 1.0f : 0.0f, 0, 0, 0}});
}

}  // namespace

void UseModelTextureForm(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records,
                         MeshForm form, IDirect3DPixelShader9* pixel, bool perPixel) {
  if (std::exchange(draw.form, form) == form) return;
  if (form == MeshForm::kShader) {
    SetShaderTextures(renderer, draw, model, records, pixel, perPixel);
    return;
  }
  SetTextures(renderer, draw, model, records.frame, records.material, records.Kind(),
              std::min(records.baseMesh.texCoordSets, 6));
}

void SetModelPixelConstants(Renderer& renderer, const MeshDraw& draw, BlendMode blend, Vector4F layers,
                            Vector4F switches, bool specularAdded) {
  const ColorRule rule = ModelColorRule(blend);
  const auto is = [](bool on) { return on ? 1.0f : 0.0f; };
  const ColorF offset = ToColorF(state.colorOffset);
  const std::array<Vector4F, 5> values{
      Vector4F{1, 1, 1, static_cast<float>(draw.factor >> 24) / 255}, layers, switches,
      Vector4F{is(specularAdded), is(rule == ColorRule::kInvert || rule == ColorRule::kPremultipliedInvert),
               is(rule == ColorRule::kTimes4 || rule == ColorRule::kPremultipliedTimes4),
               is(rule == ColorRule::kFadeToWhite)},
      Vector4F{offset.red, offset.green, offset.blue, is(rule >= ColorRule::kPremultiplied)}};
  renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kPixelParamsRegister, values);
}

void PutUserTextures(std::span<IDirect3DBaseTexture9*, StageProgram::kMaxStages> textures,
                     std::span<std::optional<Sampler>, StageProgram::kMaxStages> samplers, int anisotropy) {
  for (std::size_t slot = 0; slot < textures.size(); ++slot) {
    const int handle = state.userShaders.textures[slot];
    if (handle == 0) continue;
    textures[slot] = GraphTexture(handle);
    samplers[slot] = Sampler::For(state.interpolation, state.samplers[slot], anisotropy);
  }
}

bool ModelShadowMapsShow() {
  return state.shadowMapCount > 0 && !state.drawingIntoShadowMap &&
         std::ranges::any_of(state.shadowMaps, [](int map) { return map > 0; });
}

void WriteModelColors(Renderer& renderer, bool on) {
  renderer.state.SetRenderState(D3DRS_COLORWRITEENABLE, on ? kAllColorChannels : 0);
}

}  // namespace varur::d3d9
