// The shaders that draw a model list on Direct3D 9: the bone group of its vertex shader, the pixel shader that its
// numbers choose, whether it is lit by the pixel, the user's shaders in their place, and the constants of a draw.
#pragma once

#include <optional>

#include "media/d3d9/model_mesh_draw.h"
#include "media/d3d9/renderer.h"
#include "media/model/mesh_material.h"

namespace varur::d3d9 {

// The group of the vertex shader that draws a list, or none where the list must be drawn from memory.
std::optional<int> ModelShaderGroupOf(const Renderer& renderer, const ModelRecord& model,
                                      const ModelBaseTriangleList& list);

// The pixel shader that a list of the mesh is drawn by on the shader path, as the pixel number chooses it: into a
// shadow map the one that writes depths, for an outline the plain one. Null where the device refuses it.
IDirect3DPixelShader9* ModelPixelFor(Renderer& renderer, const MeshDraw& draw, bool outline);

// A lit mesh whose normal map or shadow maps change the light from one pixel to the next, or which more than three
// lights reach, is lit by the pixel.
bool ModelLightsEachPixel(const Renderer& renderer, const ModelRecord& model, const MeshRecords& records);

// The user's shaders in place of the model's where the switch is on; false if one of them cannot be bound.
bool BindModelUserShaders(IDirect3DVertexShader9*& vertex, IDirect3DPixelShader9*& pixel);

// A user's pixel shader samples the mesh's textures in their slots, the user's textures among them; an outline has
// only the user's.
void BindModelUserPixelShader(Renderer& renderer, const MeshDraw& draw, IDirect3DPixelShader9* pixel, bool outline);

// The constants of one shader draw that do not depend on its matrices: the weights of the ways to colour (lit, toon,
// shaded toon, unlit), whether a lit highlight counts, whether the model's own pixel shader takes a toon material's
// hues from the brightness volume and whether the draw goes into a shadow map, the outline colour, the fog by its
// kind, and for each light whether it is on, directional or a spot and the exponent of its cone.
void SetModelShaderConstants(Renderer& renderer, const MeshDraw& draw, const MeshRecords& records, bool outline,
                             float width, FogMode fog, bool ownPixelShader);

}  // namespace varur::d3d9
