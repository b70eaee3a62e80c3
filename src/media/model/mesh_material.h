// What a mesh's material comes to for either device: its colours, blend, the graph of a texture and the width of a
// toon outline. The devices only hand these on.
#pragma once

#include <optional>

#include "media/graphics/blend_table.h"
#include "media/graphics/draw_state.h"
#include "media/model/model_records.h"

namespace varur {

// What a draw of mesh `index` of the Model reads, found once. Valid while the Model's arrays keep their sizes.
struct MeshRecords {
  const ModelBaseMesh& baseMesh;
  const ModelMesh& mesh;
  const ModelMaterial& material;
  const ModelBaseMaterial& baseMaterial;
  const ModelFrame& frame;

  MaterialKind Kind() const { return baseMaterial.kind; }
};
MeshRecords ModelMeshRecords(const ModelRecord& model, int index);

// The material's colours times the mesh's colour scales; none when the mesh is invisible through its diffuse alpha.
std::optional<Material> ModelMeshColors(const ModelMesh& mesh, const ModelMaterial& material);

// The global ambient times the material's ambient, plus its emissive colour.
ColorF ModelAmbientTerm(const Material& colors);

// A mesh's blend mode as the devices know it; into a shadow map nothing blends. None for the numbers that name no
// mesh blend (5 to 9, 12, 13 and those outside 0 to 14): the mesh then leaves the device's blending as it finds it,
// as the mesh or the 2D draw before it left it, and its colours are worked as for mode 0.
std::optional<BlendMode> ModelMeshBlendMode(const ModelRecord& model, const ModelMesh& mesh,
                                            const ModelMaterial& material);
bool IsPremultipliedBlend(BlendMode mode);
// Of the blend modes' arithmetic a mesh takes the fading of a multiplication, and the fading of premultiplied images,
// whose colours hold their alpha already and so fade by the opacity alone; it inverts and scales nothing.
ColorRule ModelColorRule(BlendMode mesh);
// 0 to 255: the blend parameter, the mesh's or else its material's, times the mesh's opacity.
int ModelMeshFactorAlpha(const ModelMesh& mesh, const ModelMaterial& material);
// The same as a share of 0 to 1, unrounded, as Direct3D 11 takes it.
float ModelMeshFactorShare(const ModelMesh& mesh, const ModelMaterial& material);

// The graph that a texture of the Model shows: its user graph, its own image, the base's replacement, the base's.
int ModelTextureGraph(const ModelRecord& model, int texture);
// The graph of a sphere map: as above, but the own image may be passed over, and a missing image shows white for a
// multiplied sphere (blend 2) and black for any other. -1 when the material has none.
int ModelSphereMapGraph(const ModelRecord& model, const ModelMaterial& material);

// Whether a toon mesh gets its outline pass: not while drawing into a shadow map, nor when the Model turns it off for
// the shaders in use, nor without any width.
bool DrawsModelOutline(const ModelRecord& model, const MeshRecords& records);

// The outline's width in world units, widened so that it covers at least its smallest width on the screen.
float ModelOutlineWidth(const ModelFrame& frame, const ModelMaterial& material);
inline constexpr float kDefaultOutlinePixels = 1.125f;

}  // namespace varur
