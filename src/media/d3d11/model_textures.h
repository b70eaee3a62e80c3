// A model mesh's textures on Direct3D 11: the slots that its material names, the user's textures in their place,
// and the normal map and shadow maps whose light changes from one pixel to the next.
#pragma once

#include <array>

#include "media/d3d11/model_mesh_draw.h"
#include "media/d3d11/renderer.h"
#include "media/model/model_records.h"

namespace varur::d3d11 {

// The view of a graph's first piece; null where there is none.
ID3D11ShaderResourceView* GraphView(int graph);

void BindModelTextures(Renderer& renderer, MeshDraw& draw, const ModelRecord& model, const ModelMaterial& material,
                       MaterialKind kind);

// The slots of the mesh's textures that its material names nothing for are left empty, also for the user's shaders.
void EmptyUnnamedSlots(Renderer& renderer, const MeshDraw& draw);

// With the user-shader switch on, the DrawState's user textures take the place of the mesh's in their slots, read
// as the DrawState's samplers say. Beyond the mesh's own slots, those up to the last user texture set are emptied
// where no texture takes them.
void BindUserTextures(Renderer& renderer, MeshDraw& draw);

// The shadow maps in use, unless one is being drawn into, and for a model's mesh its material's normal map.
void BindSurfaceMaps(Renderer& renderer, MeshDraw& draw, const ModelRecord* model, const ModelBaseMaterial* material);
std::array<int, 4> SurfaceParams(const MeshDraw& draw, ColorRule rule);

}  // namespace varur::d3d11
