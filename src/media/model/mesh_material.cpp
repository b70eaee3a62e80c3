/*
 * Works out, from the records of a Model and its base, the values that a device needs before it
 * draws a mesh. ModelMeshRecords gathers the records by index, and DrawsModelOutline takes that
 * bundle, while the other functions take single records or the Model. Nothing here is written
 * back: results follow from the records and, for the ambient, blend and outline functions, from
 * the current draw state, so that state must be set before they are called.
 */
#include "media/model/mesh_material.h"

#include <algorithm>
#include <cmath>

#include "media/graphics/camera.h"
#include "media/graphics/shading_terms.h"
#include "media/model/default_graphs.h"
#include "media/model/shader_choice.h"

namespace varur {

// `index` is not checked, so it must name a mesh of the Model. The two materials come through
// separate indices: the Model's mesh names the first, the base mesh the second.
MeshRecords ModelMeshRecords(const ModelRecord& model, int index) {
  const ModelBaseMesh& baseMesh = model.base->meshes[static_cast<std::size_t>(index)];
  const ModelMesh& mesh = model.meshes[static_cast<std::size_t>(index)];
  return {baseMesh, mesh, model.materials[static_cast<std::size_t>(mesh.material)],
          model.base->materials[static_cast<std::size_t>(baseMesh.material)],
          model.frames[static_cast<std::size_t>(baseMesh.frame)]};
}

std::optional<Material> ModelMeshColors(const ModelMesh& mesh, const ModelMaterial& material) {
  Material colors{material.diffuse, material.ambient, material.specular, material.emissive, material.power};
  // The scales count only while the flag is set; the power is never scaled.
  if (mesh.combined.colorScaleInUse) {
    const ColorScales& scales = mesh.combined.scales;
    colors = {Product(colors.diffuse, scales.diffuse), Product(colors.ambient, scales.ambient),
              Product(colors.specular, scales.specular), Product(colors.emissive, scales.emissive), material.power};
  }
  // Tested after scaling, so a diffuse alpha of 1 under a scale of 0 also gives none. The mesh's
  // opacity plays no part here.
  if (colors.diffuse.alpha <= 1e-7f) return std::nullopt;
  return colors;
}

ColorF ModelAmbientTerm(const Material& colors) {
  const ColorF global = GetDrawState().globalAmbient;
  return {global.red * colors.ambient.red + colors.emissive.red,
          global.green * colors.ambient.green + colors.emissive.green,
          global.blue * colors.ambient.blue + colors.emissive.blue, 0};
}

std::optional<BlendMode> ModelMeshBlendMode(const ModelRecord& model, const ModelMesh& mesh,
                                            const ModelMaterial& material) {
  // Comes before the number is looked at, so that even a number without a blend mode gives kNone
  // here.
  if (GetDrawState().drawingIntoShadowMap) return BlendMode::kNone;
  const int mode = mesh.blendMode == -1 ? material.blendMode : mesh.blendMode;
  switch (mode) {
    case 0:
    case 4:
    case 10:
    case 11:
    // These numbers pass straight through the cast, so the enumerators of BlendMode must keep the
    // same values.
    case 14: return static_cast<BlendMode>(mode);
    case 1: return model.multiplyAlpha ? BlendMode::kPremultipliedAlpha : BlendMode::kAlpha;
    case 2: return model.multiplyAlpha ? BlendMode::kPremultipliedAdd : BlendMode::kAdd;
    case 3: return model.multiplyAlpha ? BlendMode::kPremultipliedSubtract : BlendMode::kReverseSubtract;
    default: return std::nullopt;
  }
}

bool IsPremultipliedBlend(BlendMode mode) {
  return mode == BlendMode::kPremultipliedAlpha || mode == BlendMode::kPremultipliedAdd ||
         mode == BlendMode::kPremultipliedSubtract;
}

// Expects the mode after ModelMeshBlendMode has chosen it, since the premultiplied modes appear
// only there.
ColorRule ModelColorRule(BlendMode mesh) {
  return mesh == BlendMode::kMultiplyAlpha ? ColorRule::kFadeToWhite
         : IsPremultipliedBlend(mesh)      ? ColorRule::kPremultiplied
                                           : ColorRule::kPlain;
}

int ModelMeshFactorAlpha(const ModelMesh& mesh, const ModelMaterial& material) {
  const int param = mesh.blendParam == -1 ? material.blendParam : mesh.blendParam;
  // The cast drops the fraction: 255 at opacity 0.5 is 127.5 and gives 127, where
  // ModelMeshFactorShare gives exactly 0.5. The clamp catches an opacity above 1 and a negative
  // parameter.
  return std::clamp(static_cast<int>(static_cast<float>(param) * mesh.combined.opacity), 0, 255);
}

float ModelMeshFactorShare(const ModelMesh& mesh, const ModelMaterial& material) {
  const int param = mesh.blendParam == -1 ? material.blendParam : mesh.blendParam;
  return std::clamp(static_cast<float>(param) * mesh.combined.opacity / 255, 0.0f, 1.0f);
}

int ModelTextureGraph(const ModelRecord& model, int index) {
  // Material records use -1 for no texture, so a negative index is ordinary input and not an
  // error.
  if (index < 0 || static_cast<std::size_t>(index) >= model.textures.size()) return -1;
  const ModelTexture& texture = model.textures[static_cast<std::size_t>(index)];
  const ModelBaseTexture& base = model.base->textures[static_cast<std::size_t>(index)];
  if (texture.userGraph) return texture.userGraphHandle;
  if (texture.ownImage) return texture.ownGraph;
  return base.replacement ? base.replacementGraph : base.graph;
}

int ModelSphereMapGraph(const ModelRecord& model, const ModelMaterial& material) {
  const int index = material.sphereMapTexture;
  if (index < 0 || static_cast<std::size_t>(index) >= model.textures.size()) return -1;
  const ModelTexture& texture = model.textures[static_cast<std::size_t>(index)];
  const ModelBaseTexture& base = model.base->textures[static_cast<std::size_t>(index)];
  if (texture.userGraph) return texture.userGraphHandle;
  // Passing over the own image falls through to the base's graphs; a user graph has already won by
  // then.
  if (texture.ownImage && !texture.sphereSkipsOwn) return texture.ownGraph;
  if (base.replacement) return base.replacementGraph;
  if (base.imageMissing) return ModelNoTextureGraph(material.sphereMapBlend == 2 ? 0 : 1);
  return base.graph;
}

bool DrawsModelOutline(const ModelRecord& model, const MeshRecords& records) {
  const bool offForShaders = GetModelShaderSwitches().userShaders ? model.outlineOffUser : model.outlineOffBuiltIn;
  return IsToon(records.Kind()) && !offForShaders && !GetDrawState().drawingIntoShadowMap &&
         (records.material.outlineWidth > 1e-6f || records.material.outlineMinWidth > 1e-6f);
}

float ModelOutlineWidth(const ModelFrame& frame, const ModelMaterial& material) {
  const Matrix3x4TD& m = frame.localToWorld;
  // The translation column, which is the frame's origin in the world. The width is measured there
  // alone, so it does not vary over the frame's vertices.
  const VectorD at{m.m[0][3], m.m[1][3], m.m[2][3]};
  // A step along the camera's own x axis, measured on the screen.
  const MatrixD& view = GetDrawState().transforms.view.exact;
  const VectorD across{view.m[0][0], view.m[1][0], view.m[2][0]};
  const VectorD from = ProjectWorldToScreenD(at);
  const VectorD to = ProjectWorldToScreenD(at + across * static_cast<double>(material.outlineWidth));
  // Only the horizontal distance counts, because the step runs along the camera's x axis.
  const double onScreen = std::fabs(from.x - to.x);
  const double least = material.outlineMinWidth < 1e-7f ? kDefaultOutlinePixels : material.outlineMinWidth;
  if (least <= onScreen) return material.outlineWidth;
  // Scales the width by the ratio still lacking: a width of 0.02 that covers 0.5 pixels, with
  // 1.125 wanted, becomes 0.045. The first branch keeps the division away from a distance of
  // almost zero.
  return onScreen < 1e-8 ? material.outlineWidth * 1e7f : material.outlineWidth * static_cast<float>(least / onScreen);
}

}  // namespace varur
