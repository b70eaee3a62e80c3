/*
 * Leaves coordinates alone, or starts from the frame's matrix or an identity and multiplies in the
 * texture's scales.
 */
#include "media/model/texture_coords.h"

#include <cmath>

namespace varur {

std::optional<MatrixF> ModelTextureMatrix(const ModelRecord& model, const ModelFrame& frame,
                                          const ModelMaterial& material, bool framesMatrixWhenScaled) {
  const ModelTexture* texture = nullptr;
  // No diffuse layer, or an index outside the model's textures, leaves the pointer null and counts
  // as unscaled.
  const int index = material.diffuseTextures[0];
  if (material.diffuseLayers > 0 && index >= 0 && static_cast<std::size_t>(index) < model.textures.size())
    texture = &model.textures[static_cast<std::size_t>(index)];
  const bool scaled = texture && (std::fabs(texture->scaleU - 1) > 1e-4f || std::fabs(texture->scaleV - 1) > 1e-4f);
  if (!frame.texCoordMatrixInUse && !scaled) return std::nullopt;
  MatrixF matrix = frame.texCoordMatrixInUse || framesMatrixWhenScaled ? frame.texCoordMatrix : MatrixF::Identity();
  if (scaled) {
    // Only two diagonal entries change, so offsets in the frame's matrix are not scaled.
    matrix.m[0][0] *= texture->scaleU;
    matrix.m[1][1] *= texture->scaleV;
  }
  return matrix;
}

}  // namespace varur
