// The numbers by which Direct3D 9 chooses a model's shaders: four mixed-radix numbers, the vertex number V, the pixel
// number P and their per-pixel-lighting forms VL and PL. The back end's base numbers hold the digits of the lights,
// the fog, the shadow maps and the pass; a mesh adds those of its material, and the mesh drawing its bone group.
#pragma once

#include "media/model/model_records.h"

namespace varur {

struct ModelShaderNumbers {
  int vertex = 0;
  int pixel = 0;
  int perPixelVertex = 0;
  int perPixelPixel = 0;

  friend constexpr bool operator==(const ModelShaderNumbers&, const ModelShaderNumbers&) = default;
};

// The base numbers with the mesh's digits added; `specular` says whether the mesh's highlight counts.
ModelShaderNumbers AddMeshShaderDigits(ModelShaderNumbers base, const ModelBaseMaterial& baseMaterial,
                                       const ModelMaterial& material, bool specular);

// What a pixel number P says of its program, digit by digit.
struct ModelPixelNumber {
  bool specular = false;
  int lightClasses = 0;  // the combination of the first three lights' classes, 0-9
  bool bump = false;
  bool specularMap = false;
  bool toonSpecularAdded = false;  // the specular gradation adds (its blend 1)
  bool toonMultiplied = false;     // the diffuse gradation multiplies (its blend 2)
  int sphere = 0;                  // 1 multiplied, 2 added
  bool shaded = false;             // the toon material of kind 2
  bool toon = false;
  int layer = 0;      // the second diffuse layer's blend plus 1; 0 without one
  int shadowUse = 0;  // 1 while shadow maps are in use
  int pass = 0;       // 0 normal, 1 into a shadow map, 2 outline
  int kind = 0;       // 3 to 8 for the kinds with programs of their own, else 0

  friend constexpr bool operator==(const ModelPixelNumber&, const ModelPixelNumber&) = default;
};
ModelPixelNumber ReadModelPixelNumber(int number);

// What the per-pixel-lighting numbers say of the pair that lights each pixel: VL of its vertex shader, PL of its pixel
// shader.
struct ModelPerPixelVertexNumber {
  int fog = 0;  // the fog mode, 0 without fog
  bool bump = false;
  int group = 0;  // 0 rigid, 1 four bones, 2 eight bones
  int shadowUse = 0;

  friend constexpr bool operator==(const ModelPerPixelVertexNumber&, const ModelPerPixelVertexNumber&) = default;
};
ModelPerPixelVertexNumber ReadModelPerPixelVertexNumber(int number);

struct ModelPerPixelNumber {
  bool specular = false;
  int lightKinds = 0;  // the combination of the kinds of the lights in slots 0-5, 0-83
  bool bump = false;
  bool specularMap = false;
  bool toonSpecularAdded = false;
  bool toonMultiplied = false;
  int sphere = 0;  // 1 multiplied, 2 added
  bool shaded = false;
  int layer = 0;
  int shadowUse = 0;
  bool toon = false;

  friend constexpr bool operator==(const ModelPerPixelNumber&, const ModelPerPixelNumber&) = default;
};
ModelPerPixelNumber ReadModelPerPixelNumber(int number);

}  // namespace varur
