// The triangle lists of a model mesh on Direct3D 11, in either pass: each from the device's buffers by the model
// programs, packed instances a batch a draw, free-bone lists skinned on the processor.
#pragma once

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/renderer.h"
#include "media/model/model_records.h"

namespace varur::d3d11 {

// All lists of the mesh, or only the one of `listIndex` when it is not negative.
void DrawModelLists(Renderer& renderer, MeshDraw& draw, ModelRecord& model, int meshIndex, int listIndex,
                    ModelParams& params, bool outline);

// The programs' constants, bound for both stages.
void UploadModelParams(Renderer& renderer, const ModelParams& params);
void BindModelConstants(Renderer& renderer);

}  // namespace varur::d3d11
