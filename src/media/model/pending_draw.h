// The pending model draw: a Model whose packed instances wait to be drawn with the device state of the moment. Every
// draw and every change of device state first draws it (FlushPendingModelDraw in draw_state.h), which with nothing
// pending costs one test of a pointer.
#pragma once

#include "media/base/tracked.h"
#include "media/model/model_records.h"

namespace varur {

// Draws the Model already pending, if another, then makes this one pending.
void SetPendingModelDraw(ModelRecord& model);
// Draws and clears the pending Model; 0 with none. The result is that of DrawPendingModelPack.
int FlushModelPackNow();
// Drops the pending Model without drawing, for the end of the model system.
void ForgetPendingModelDraw();
bool IsModelDrawPending(const ModelRecord& model);

// Culls its frames, sorts its visible meshes into the opaque, semi-transparent and last lists and draws them on the
// registered device. -1 while the model system is not started.
int DrawPendingModelPack(ModelRecord& model);

// 1 semi-transparent, 0 opaque, -1 for an invalid handle or mesh.
int GetModelMeshSemiTransparent(int model, int mesh);
bool IsMeshSemiTransparent(ModelRecord& model, int mesh);

// The meshes of the last draw, list by list, for tests: opaque (or all in material order), semi-transparent, last.
struct ModelDrawLists {
  TrackedVector<int> opaque{TrackedAllocator<int>()};
  TrackedVector<int> semiTransparent{TrackedAllocator<int>()};
  TrackedVector<int> last{TrackedAllocator<int>()};
};
const ModelDrawLists& LastModelDrawLists();
void FreeModelDrawLists();

}  // namespace varur
