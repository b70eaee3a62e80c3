// The change flags of a Model's frames and meshes, and the refresh that brings their combined visibility, colour
// scales and opacity up to date from their own values and those above them.
#pragma once

#include "media/model/model_records.h"

namespace varur {

// A frame's mark covers its meshes and its whole subtree; a mesh's only itself.
void SetModelChangeFlag(ModelRecord& model, int frame);
void ClearModelChangeFlag(ModelRecord& model, int frame);
void SetMeshDrawChanged(ModelRecord& model, int mesh);
// For the Model's own values: the whole Model is refreshed from the next changed frame on.
void SetModelDrawChanged(ModelRecord& model);

// Frame -1 takes the mesh's frame. Leaves everything that it recomputed unmarked.
void RefreshModelDrawParams(ModelRecord& model, int frame, int mesh);

// The combination of one record with what lies above it.
void CombineDrawParams(const OwnDrawParams& own, bool upperInUse, const ColorScales& upperScales, float upperOpacity,
                       bool upperVisible, CombinedDrawParams& combined);

}  // namespace varur
