// The Direct3D 11 half of model drawing, and the drawing of lit 3D vertices with the same lighting.
#pragma once

#include <span>

#include "media/base/vector.h"
#include "media/model/model_device.h"

namespace varur::d3d11 {

// Registers the painter while a device exists; the second lets go of what it made on the device.
void StartModelPainter();
void StopModelPainter();

// A vertex of lit 3D drawing: position, normal, two colours (0xAARRGGBB) and two texture coordinates.
struct LitVertex {
  VectorF position;
  VectorF normal;
  std::uint32_t diffuse = 0xFFFFFFFF;
  std::uint32_t specular = 0;
  float u = 0, v = 0, u2 = 0, v2 = 0;
};

// Lights every model mesh by the pixel, even under three lights or fewer. Off at first; a device below feature
// level 10 turns it off again.
void SetModelPerPixelLighting(bool on);

// Draws triangles in the DrawState's world, view and projection, lit by its lights and material. -1 without a device.
int DrawLitVertices(std::span<const LitVertex> vertices, int graph);

}  // namespace varur::d3d11
