/*
 * Draws a list of lit 3D triangles given as vertices, with the programs that also draw models.
 * DrawLitVerticesWith brings lights, transforms and targets up to date, then sets the fixed states
 * from the shared DrawState. It asks the lit shader table which entry fits the current settings,
 * and LitParams turns that entry into numbers for the model programs instead of binding a shader
 * for each entry. The constants and programs must be in place before the final draw.
 */
#include "media/d3d11/lit_vertices.h"

#include "media/base/log.h"
#include "media/d3d11/model_lists.h"
#include "media/d3d11/model_programs.h"
#include "media/d3d11/model_shader_setup.h"
#include "media/d3d11/model_textures.h"
#include "media/graphics/camera.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_setup.h"
#include "media/graphics/lights.h"
#include "media/graphics/shading_terms.h"
#include "media/model/lit_shader_choice.h"
#include "media/model/mesh_material.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

// What the table's entries mean for a lit draw now.
LitShaderInputs LitInputs(const Renderer& renderer, const DrawSetup& setup) {
  // A test of kGreater is not reported to the table; its reference and comparison still reach the
  // shader through the pixel constants.
  LitShaderInputs in{.drawingIntoShadowMap = state.drawingIntoShadowMap,
                     .lighting = renderer.scene.IsLightingEnabled(),
                     .fog = ModelFogModeNumber(),
                     .shadowMaps = state.shadowMapCount != 0,
                     .rule = setup.rule,
                     .alphaTest = setup.alphaTest && setup.alphaTest->comparison != Comparison::kGreater,
                     .enabledLights = static_cast<int>(GetDeviceLights().size())};
  for (int slot = 0; slot < kLightSlots; ++slot)
    in.lights[static_cast<std::size_t>(slot)] = renderer.scene.EnabledLightType(slot);
  return in;
}

// The model programs carry out every entry of the lit table. An entry that lights each vertex and reads the shadow
// maps lights its three lights by the pixel, where each light's shadow falls.
ModelParams LitParams(const LitVertexProgram& vertex, const LitPixelProgram& pixel) {
  ModelParams params;
  const auto setLight = [&](std::size_t slot, LightType type) {
    // Four slots share a row, so slot 5 is lightTypes[1][1].
    params.lightTypes[slot / 4][slot % 4] = static_cast<int>(type);
  };
  // The first mode is 2 for light by the pixel and 1 for light by the vertex. Other roles leave it
  // and the light types at their defaults.
  switch (vertex.role) {
    case LitRole::kPerPixel:
      params.modes[0] = 2;
      for (std::size_t slot = 0; slot < pixel.lights.size(); ++slot) setLight(slot, pixel.lights[slot]);
      break;
    case LitRole::kPerVertex:
      params.modes[0] = pixel.shadowMaps ? 2 : 1;
      for (std::size_t slot = 0; slot < vertex.lights.size(); ++slot) setLight(slot, vertex.lights[slot]);
      break;
    default: break;
  }
  params.fogMode[0] = vertex.fog;
  // In order: the second number says that shadow maps are read, the third that the draw goes into
  // one, the fourth is the blending rule.
  params.surface = {0, pixel.shadowMaps ? 1 : 0, pixel.role == LitRole::kIntoShadowMap ? 1 : 0,
                    static_cast<int>(pixel.rule)};
  return params;
}

// Each refusal is told, at every draw that it stops.
bool BindLitPrograms(Renderer& renderer) {
  const EmbeddedShader vertex = ModelVertexCode(3, false, false);
  if (!renderer.shaders.Vertex(vertex)) {
    AddLogTextU16(u"Graphics_D3D11_Shader_Normal3DDraw_Setup で頂点シェーダーの作成に失敗しました\n");
    return false;
  }
  ID3D11PixelShader* const pixel = renderer.shaders.Pixel(ModelPixelCode());
  if (!pixel) {
    AddLogTextU16(u"Graphics_D3D11_Shader_Normal3DDraw_Setup でピクセルシェーダーの作成に失敗しました\n");
    return false;
  }
  return renderer.BindShaders(VertexType::kLit3D, vertex, pixel);
}

}  // namespace

// Returns 0 once drawn, or -1 if the table's entry has no description or a program could not be
// made or bound; nothing is drawn then.
int DrawLitVerticesWith(Renderer& renderer, MeshDraw& draw, std::span<const LitVertex> vertices, int graph) {
  // Draws still waiting in the batch belong to the old states, so they must go out before any
  // state changes here.
  FlushDrawBatch();
  ApplyLightsToDevice();
  if (!state.transforms.applied3D) ApplyPending3DTransforms(false);
  renderer.BindDrawTargets();
  const DepthSettings& depth = state.depth3D;
  renderer.state.SetDepthTest({depth.test, depth.write, depth.comparison});
  renderer.state.SetRasterizer({state.fillMode, state.cullMode, depth.bias});
  // A negative graph means no texture. A graph whose view is null is drawn the same way,
  // untextured.
  ID3D11ShaderResourceView* const view = graph >= 0 ? GraphView(graph) : nullptr;
  // The blend mode as for 2D drawing: a texture's alpha blends, a target with alpha takes the colour whole.
  DrawRequest request;
  if (view) {
    const GraphRecord& record = *LookupGraphRecord(graph);
    // Only the image's first piece is used, so a graph split into several pieces does not show the
    // others.
    request.texture = record.image->pieces.front().texture.get();
    request.alpha = ChooseTextureAlpha(state, record.image->desc, true, false);
  }
  // This one choice feeds the blend state, the table's inputs and the alpha test below, so that
  // the three agree.
  const DrawSetup setup = ChooseCurrentDrawSetup(request);
  renderer.state.SetBlend(setup.blend);
  renderer.state.SetTexture(0, view);
  renderer.state.SetSampler(0, {FilterFor(state.interpolation), state.samplers[0].u, state.samplers[0].v,
                                state.samplers[0].w, state.maxAnisotropy});

  BindSurfaceMaps(renderer, draw, nullptr, nullptr);
  const LitShaderPair pair = ChooseLitShaders(LitInputs(renderer, setup));
  const std::optional<LitVertexProgram> vertexProgram = DescribeLitVertexShader(pair.vertex);
  const std::optional<LitPixelProgram> pixelProgram = DescribeLitPixelShader(pair.pixel);
  if (!vertexProgram || !pixelProgram) return -1;
  ModelParams params = LitParams(*vertexProgram, *pixelProgram);
  // Tells the program whether there is a texture to read.
  params.modes[3] = view ? 1 : 0;
  params.ambientTerm = ModelAmbientTerm(state.material);
  renderer.scene.SetFog(state.fog);
  TransformConstants& transform = renderer.constants.transform.Edit();
  transform.vertexFlags = {1, 1, 1, 0};
  PixelBaseConstants pixel;
  // The blend parameter runs from 0 to 255 and becomes the alpha factor: 128 gives about 0.502.
  // Without blending the parameter is ignored and the factor is 1.
  pixel.factor = {1, 1, 1, setup.mode == BlendMode::kNone ? 1.0f : state.blend.param / 255.0f};
  pixel.colorOffset = ToColorF(state.colorOffset);
  // The reference is scaled to the shader's range of 0 to 1, so 64 becomes about 0.251. Without a
  // test, -1 lies below any alpha in that range and goes with kAlways.
  pixel.alphaReference = setup.alphaTest ? static_cast<float>(setup.alphaTest->reference) / 255 : -1;
  pixel.alphaComparison = setup.alphaTest ? setup.alphaTest->comparison : Comparison::kAlways;
  // Set for what may draw without reading the texture's alpha or the depth.
  pixel.drawFlag = request.alpha == TextureAlpha::kIgnored && !depth.test ? 1.0f : 0.0f;
  renderer.constants.pixelBase.Set(pixel);
  if (!BindLitPrograms(renderer)) return -1;
  UploadModelParams(renderer, params);
  BindModelConstants(renderer);
  // Each three vertices make a triangle of their own; none are shared through indices.
  renderer.Draw(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, std::as_bytes(vertices), sizeof(LitVertex));
  // This draw has replaced the blend, texture, sampler, depth and rasterizer states, so the
  // settings are marked as changed for the draws that follow.
  state.settingsChanged = true;
  return 0;
}

}  // namespace varur::d3d11
