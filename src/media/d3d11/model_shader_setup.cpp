#include "media/d3d11/model_shader_setup.h"

#include "media/base/log.h"
#include "media/d3d11/model_programs.h"
#include "media/graphics/lights.h"
#include "media/model/model_system.h"
#include "media/model/shader_choice.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

// The slot numbers of the table for one list; the per-pixel pair where it is taken.
std::pair<ModelShaderPair, bool> ChooseShaders(const Renderer& renderer, const MeshDraw& draw,
                                               const MeshRecords& records, int vertexType, bool outline) {
  ModelShaderInputs in = ModelMaterialShaderInputs(vertexType, records.baseMaterial, records.material);
  in.outline = outline;
  in.lighting = renderer.scene.IsLightingEnabled();
  in.fog = ModelFogModeNumber();
  for (int slot = 0; slot < kLightSlots; ++slot) {
    const LightType type = renderer.scene.EnabledLightType(slot);
    in.lights += type != LightType::kUnset ? 1 : 0;
    if (slot < 3) in.firstLights[static_cast<std::size_t>(slot)] = type;
  }
  const ModelShaderChoice choice = ChooseModelShaders(in);
  const bool perPixel = TakesPerPixelPair(choice, static_cast<int>(GetDeviceLights().size()), draw.perPixelLighting);
  return {perPixel ? choice.perPixel : choice.perVertex, perPixel};
}

// The constants that tell the programs what their slots mean.
void ApplyPrograms(const Renderer& renderer, const MeshDraw& draw, const ModelVertexProgram& vertex,
                   const ModelPixelProgram& pixel, ModelParams& params) {
  const bool plain = pixel.role == ModelPixelRole::kPlain;
  const bool perPixel = vertex.role == ModelVertexRole::kPerPixel && !plain;
  // A normal map and shadows change the light from one pixel to the next, so their programs light each pixel
  // whatever their group.
  const bool surfaced = (vertex.bump && draw.normalMap) || (vertex.shadowMaps && draw.shadowed);
  params.modes[0] = vertex.role == ModelVertexRole::kPerVertex ? (surfaced ? 2 : 1) : perPixel ? 2 : 0;
  params.modes[1] = pixel.kind == 1 || pixel.kind == 2 ? pixel.kind : 0;
  params.modes[2] =
      vertex.role == ModelVertexRole::kOutline || vertex.role == ModelVertexRole::kOutlineIntoShadowMap ? 1 : 0;
  params.fogMode[0] = vertex.fog;
  // Each vertex is lit by the first three lights, each pixel by as many as its program takes.
  for (int slot = 0; slot < kLightSlots; ++slot) {
    LightType type = LightType::kUnset;
    if (vertex.role == ModelVertexRole::kPerVertex && slot < 3) type = vertex.lights[static_cast<std::size_t>(slot)];
    if (perPixel && slot < pixel.lights) type = renderer.scene.EnabledLightType(slot);
    params.lightTypes[static_cast<std::size_t>(slot / 4)][static_cast<std::size_t>(slot % 4)] = static_cast<int>(type);
  }
  // A layer or a sphere map whose image is missing is left out.
  const int sphere = pixel.sphere == 2 ? 1 : pixel.sphere == 1 ? 2 : 0;
  params.layers = {pixel.layer != 0 && draw.secondLayer != 0 ? pixel.layer : 0, draw.specularMap && !plain ? 1 : 0,
                   sphere == draw.sphereMap ? sphere : 0, 0};
  // An empty gradation slot reads nothing; the programs are told so rather than left to what the device reads there.
  const int gradations = ((draw.filled & (1U << 3)) != 0 ? 1 : 0) | ((draw.filled & (1U << 4)) != 0 ? 2 : 0);
  params.toon = {pixel.toonMultiplied ? 1 : 0, pixel.toonSpecularAdded ? 1 : 0, draw.volumeBound ? 1 : 0, gradations};
}

}  // namespace

int ModelFogModeNumber() { return state.fog.enabled ? static_cast<int>(state.fog.mode) : 0; }

bool BindListShaders(Renderer& renderer, MeshDraw& draw, const MeshRecords& records, int vertexType,
                     ModelVertexKind kind, bool outline, ModelParams& params) {
  const auto [pair, perPixel] = ChooseShaders(renderer, draw, records, vertexType, outline);
  const std::optional<ModelVertexProgram> vertex = DescribeModelVertexShader(pair.vertex);
  const std::optional<ModelPixelProgram> pixel = DescribeModelPixelShader(pair.pixel);
  if (!vertex || !pixel) return false;
  ApplyPrograms(renderer, draw, *vertex, *pixel, params);
  // The table's programs where the user's do not take their place. A refusal is told at every list that it stops,
  // and the next list tries again; without its vertex program the list asks for no pixel program.
  const UserPrograms user = UserShaderPrograms();
  const bool outlining =
      vertex->role == ModelVertexRole::kOutline || vertex->role == ModelVertexRole::kOutlineIntoShadowMap;
  ID3D11VertexShader* vertexShader = user.vertex;
  if (!vertexShader) vertexShader = renderer.shaders.Vertex(ModelVertexCode(vertex->group, vertex->bump, outlining));
  if (!vertexShader) {
    AddLogTextU16(perPixel ? u"Model_D3D11_ShaderSetup で頂点シェーダーの作成に失敗しました その１\n"
                           : u"Model_D3D11_ShaderSetup で頂点シェーダーの作成に失敗しました その２\n");
    return false;
  }
  ID3D11PixelShader* pixelShader = user.pixel;
  if (!pixelShader) pixelShader = renderer.shaders.Pixel(ModelPixelCode());
  if (!pixelShader) {
    AddLogTextU16(perPixel ? u"Model_D3D11_ShaderSetup でピクセルシェーダーの作成に失敗しました その１\n"
                           : u"Model_D3D11_ShaderSetup でピクセルシェーダーの作成に失敗しました その２\n");
    return false;
  }
  // The input layout of the list's own vertices, which a user's vertex shader reads too.
  ID3D11InputLayout* const inputs = ModelInputLayout(renderer.shaders, kind.group, kind.bump);
  if (!inputs) return false;
  renderer.state.SetInputLayout(inputs);
  renderer.state.SetShaders(vertexShader, pixelShader, user.geometry);
  return true;
}

}  // namespace varur::d3d11
