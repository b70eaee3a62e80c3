/*
 * Turns a mesh's material into device state and shader constants, before the mesh's lists are
 * drawn. The colours are worked out first, since they decide whether the mesh is drawn at all.
 * Fill and depth bias are read from the MeshDraw, where they must already stand, and the ambient
 * term and colour rule are left there for the model parameters.
 */
#include "media/d3d11/model_material.h"

#include "media/graphics/blend_table.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/shading_terms.h"
#include "media/model/shader_choice.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

}  // namespace

bool SetModelMaterial(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const MeshRecords& records) {
  const ModelBaseMesh& baseMesh = records.baseMesh;
  const ModelMaterial& material = records.material;
  const std::optional<Material> made = ModelMeshColors(records.mesh, material);
  if (!made) return false;
  const Material& colors = *made;
  state.globalAmbient = material.globalAmbient;
  renderer.scene.SetMaterial(colors, material.globalAmbient);
  draw.ambientTerm = ModelAmbientTerm(colors);
  state.materialChanged = true;

  // A shadow map takes both faces of the mesh, whatever culling it asks for.
  const CullMode cull = state.drawingIntoShadowMap ? CullMode::kNone : static_cast<CullMode>(baseMesh.cull);
  renderer.state.SetRasterizer({draw.fill, cull, draw.depthBias});
  // The plain shaders draw without blending. A number that names no mesh blend leaves the blending as it is.
  const std::optional<BlendMode> named =
      GetModelShaderSwitches().plainShaders ? BlendMode::kNone : ModelMeshBlendMode(model, records.mesh, material);
  if (named) renderer.state.SetBlend(BlendRowFor(*named).equation);
  // Without a named blend the colour rule is that of no blending, although the device keeps its
  // earlier blend.
  const BlendMode blend = named.value_or(BlendMode::kNone);
  draw.rule = ModelColorRule(blend);
  // The pixel constants below read the offset from the DrawState, so it is set first.
  SetDrawColorOffsetRGB(material.colorOffset[0], material.colorOffset[1], material.colorOffset[2]);

  PixelBaseConstants pixel;
  pixel.factor = {1, 1, 1, ModelMeshFactorShare(records.mesh, material)};
  pixel.colorOffset = ToColorF(state.colorOffset);
  pixel.multiplyAlphaColor = model.multiplyAlpha ? 1.0f : 0.0f;
  if (material.alphaTest) {
    // The reference is brought from 0..255 to 0..1: 128 becomes about 0.502.
    pixel.alphaReference = static_cast<float>(material.alphaTestReference) / 255;
    pixel.alphaComparison = static_cast<Comparison>(material.alphaTestFunction);
  } else {
    // With the test off, a comparison that always passes keeps every pixel.
    pixel.alphaReference = -1;
    pixel.alphaComparison = Comparison::kAlways;
  }
  renderer.constants.pixelBase.Set(pixel);

  // Vertex specular counts even when the material's own is black. Otherwise one channel must
  // exceed the threshold: 0.00002 counts, 0.000005 does not.
  const bool specular = baseMesh.useVertexSpecular || colors.specular.red > 1e-5f || colors.specular.green > 1e-5f ||
                        colors.specular.blue > 1e-5f;
  renderer.constants.transform.Edit().vertexFlags = {
      baseMesh.useVertexDiffuse ? 1.0f : 0.0f, baseMesh.useVertexSpecular ? 1.0f : 0.0f, specular ? 1.0f : 0.0f, 0};
  return true;
}

}  // namespace varur::d3d11
