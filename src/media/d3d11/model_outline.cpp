#include "media/d3d11/model_outline.h"

#include "media/d3d11/model_lists.h"
#include "media/d3d11/model_textures.h"
#include "media/model/default_graphs.h"

namespace varur::d3d11 {

void DrawModelOutlines(Renderer& renderer, MeshDraw& draw, ModelRecord& model, const MeshRecords& records,
                       int meshIndex, int listIndex, ModelParams params) {
  if (!DrawsModelOutline(model, records)) return;
  params.outline.x = ModelOutlineWidth(records.frame, records.material);
  params.outlineColor = records.material.outlineColor;
  renderer.state.SetRasterizer({draw.fill, CullMode::kClockwise, draw.depthBias});
  // An outline reads no image of the mesh's: its first slot holds white, also for the user's shaders.
  renderer.state.SetTexture(0, GraphView(ModelNoTextureGraph(0)));
  DrawModelLists(renderer, draw, model, meshIndex, listIndex, params, true);
}

}  // namespace varur::d3d11
