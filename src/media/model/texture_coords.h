// The transform of a mesh's texture coordinates: its frame's matrix, scaled by its first diffuse texture's scales.
#pragma once

#include <optional>

#include "media/model/model_records.h"

namespace varur {

// None when the coordinates are taken as they are. A scaled texture on a frame without a matrix of its own is scaled
// alone, whatever the frame's unused matrix holds, unless `framesMatrixWhenScaled`: then the frame's matrix is scaled
// whether it is in use or not, as the model programs of both devices take it.
std::optional<MatrixF> ModelTextureMatrix(const ModelRecord& model, const ModelFrame& frame,
                                          const ModelMaterial& material, bool framesMatrixWhenScaled = false);

}  // namespace varur
