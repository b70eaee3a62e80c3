// What the steps of one model mesh's draw on Direct3D 11 hand to each other: which texture slots the material set and
// which hold an image, what the programs must be told of them, and the Model's fill, bias and anisotropy.
#pragma once

#include <d3d11.h>

#include "media/graphics/draw_setup.h"
#include "media/graphics/draw_state.h"

namespace varur::d3d11 {

// The slots of a mesh's own textures: its images and maps, the toon layers and the shadow maps.
inline constexpr int kModelTextureSlots = 11;
inline constexpr int kShadowMapSlots = 3;

struct MeshDraw {
  unsigned named = 0;   // the slots that the mesh's material has set, by bit
  unsigned filled = 0;  // those of them, and of the user's textures, that hold a view
  FillMode fill = FillMode::kSolid;
  int depthBias = 0;
  int anisotropy = 1;
  bool textured = false;
  int secondLayer = 0;
  bool specularMap = false;
  int sphereMap = 0;  // its blend, 0 for none
  bool normalMap = false;
  bool shadowed = false;  // shadow maps in use and bound
  bool volumeBound = false;
  bool perPixelLighting = false;
  ColorF ambientTerm;
  ColorRule rule = ColorRule::kPlain;
};

}  // namespace varur::d3d11
