#include "media/d3d9/model_material.h"

#include "media/graphics/blend_table.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/shading_terms.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

}  // namespace

bool SetModelMaterial(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records) {
  const ModelBaseMesh& baseMesh = records.baseMesh;
  const ModelMesh& mesh = records.mesh;
  const ModelMaterial& material = records.material;
  const std::optional<Material> made = ModelMeshColors(mesh, material);
  if (!made) return false;
  const Material& colors = *made;
  draw.colors = colors;
  state.globalAmbient = material.globalAmbient;
  renderer.scene.SetMaterial(colors, material.globalAmbient);
  // Without shaders a toon material's lighting is computed here and handed to the device in the vertices' colours.
  const bool toon = IsToon(records.Kind());
  const bool lightsToon = toon && !renderer.shaders.InUse();
  renderer.scene.SetVertexColorSources(lightsToon || baseMesh.useVertexDiffuse,
                                       lightsToon || baseMesh.useVertexSpecular);
  state.materialChanged = true;

  draw.cull = state.drawingIntoShadowMap ? CullMode::kNone : static_cast<CullMode>(baseMesh.cull);
  renderer.state.SetRasterizer(draw.fill, draw.cull);
  // A number that names no mesh blend leaves the device's blending as it is, for the outline too.
  const std::optional<BlendMode> named = ModelMeshBlendMode(model, mesh, material);
  draw.blendMode = named.value_or(BlendMode::kNone);
  draw.keepsBlend = !named;
  draw.blend = {.equation = BlendRowFor(draw.blendMode).equation};
  if (material.alphaTest)
    draw.blend.alphaTest =
        AlphaThreshold{static_cast<Comparison>(material.alphaTestFunction), material.alphaTestReference};
  SetModelBlend(renderer, draw, draw.blend);
  draw.factor = static_cast<D3DCOLOR>(ModelMeshFactorAlpha(mesh, material)) << 24 | 0xFFFFFF;
  // The toon stages add the highlight themselves.
  draw.specular = baseMesh.useVertexSpecular || colors.specular.red > 1e-5f || colors.specular.green > 1e-5f ||
                  colors.specular.blue > 1e-5f;
  const bool specular = !toon && (baseMesh.useVertexSpecular || colors.specular.red > 1e-5f ||
                                  colors.specular.green > 1e-5f || colors.specular.blue > 1e-5f);
  renderer.state.SetRenderState(D3DRS_SPECULARENABLE, specular);
  SetDrawColorOffsetRGB(material.colorOffset[0], material.colorOffset[1], material.colorOffset[2]);
  // The back end's numbers hold the lights, the fog, the shadow maps and the pass; the mesh adds its own digits.
  draw.numbers =
      AddMeshShaderDigits(renderer.scene.ShaderIndices().base, records.baseMaterial, material, draw.specular);
  return true;
}

void SetModelBlend(Renderer& renderer, const MeshDraw& draw, const BlendInfo& info) {
  if (!draw.keepsBlend) {
    renderer.state.SetBlendInfo(info);
    return;
  }
  renderer.state.SetRenderState(D3DRS_ALPHATESTENABLE, info.alphaTest.has_value());
  if (!info.alphaTest) return;
  renderer.state.SetRenderState(D3DRS_ALPHAFUNC, std::to_underlying(info.alphaTest->comparison));
  renderer.state.SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(info.alphaTest->reference));
}

}  // namespace varur::d3d9
