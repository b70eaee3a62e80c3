// Which programs of the model shader table draw a triangle list on Direct3D 11. The table numbers every combination
// of what a draw can mean (bone group, bump, fog, shadow maps, lights, material kind and its toon and layer settings)
// in 2476 slots; the numbers chosen here are what the back end binds, and what the slot means is read back from its
// number, so that the choice and the program that carries it out cannot drift apart.
#pragma once

#include <array>
#include <optional>

#include "media/graphics/draw_state.h"
#include "media/graphics/lights.h"
#include "media/model/model_records.h"

namespace varur {

inline constexpr int kModelShaderSlots = 2476;

// Both off until a program turns them on; nothing in the library does.
struct ModelShaderSwitches {
  bool userShaders = false;   // the DrawState's user shaders take the table's place
  bool plainShaders = false;  // the normal pass draws with the plain pair, without lighting or blending
};
ModelShaderSwitches& GetModelShaderSwitches();

// Everything that the slot numbers encode.
struct ModelShaderInputs {
  int group = 0;                           // 0 rigid or skinned on the processor, 1 four bones, 2 eight bones
  bool bump = false;                       // the material has a normal map
  bool alphaTest = false;                  // tested by another comparison than the default one
  bool shadowMaps = false;                 // some shadow map is in use
  int fog = 0;                             // the fog mode while fog is on, else 0
  int kind = 0;                            // of the base material
  int layer = 0;                           // the second diffuse layer's blend plus 1; 0 for a single layer
  bool toonMultiplied = false;             // the toon diffuse gradation multiplies (its blend 2)
  bool toonSpecularAdded = false;          // the toon specular gradation adds (its blend 1)
  int sphere = 0;                          // 2 added, 1 multiplied, 0 none
  int lights = 0;                          // enabled light slots, 0-6
  std::array<LightType, 3> firstLights{};  // the types in slots 0-2; kUnset where off
  bool lighting = false;
  bool outline = false;
  bool drawingIntoShadowMap = false;
  bool plain = false;
};

// What a list of `vertexType` (a packed rigid list counts as four-bone) with the material asks for, with the
// DrawState's shadow maps and the plain-shader switch. The lights, the fog and the pass are the caller's to fill in.
ModelShaderInputs ModelMaterialShaderInputs(int vertexType, const ModelBaseMaterial& base,
                                            const ModelMaterial& material);

struct ModelShaderPair {
  int vertex = -1;
  int pixel = -1;  // -1 where the pair has none
};

struct ModelShaderChoice {
  ModelShaderPair perPixel;   // lights each pixel; only with a light on, or as the plain pair
  ModelShaderPair perVertex;  // lights each vertex, or whatever the pass needs without lighting
  bool plain = false;         // the plain pair, which is always taken
};

ModelShaderChoice ChooseModelShaders(const ModelShaderInputs& inputs);

// Pixel lighting is taken where it exists and more than three lights are on, or the back end asks for it.
bool TakesPerPixelPair(const ModelShaderChoice& choice, int enabledLights, bool perPixelSwitch);

// What a slot's number says of its program.
enum class ModelVertexRole { kPerPixel, kOutlineIntoShadowMap, kOutline, kIntoShadowMap, kUnlit, kPerVertex };
struct ModelVertexProgram {
  ModelVertexRole role = ModelVertexRole::kUnlit;
  int group = 0;
  bool bump = false;
  int fog = 0;
  bool shadowMaps = false;
  std::array<LightType, 3> lights{};  // those that light each vertex
};

enum class ModelPixelRole { kPlain, kPerPixel, kSpecialKind, kIntoShadowMap, kUnlit, kPerVertex };
struct ModelPixelProgram {
  ModelPixelRole role = ModelPixelRole::kUnlit;
  int kind = 0;  // 0 for every kind without a program of its own
  bool alphaTest = false;
  bool bump = false;
  int layer = 0;
  bool toonMultiplied = false;
  bool toonSpecularAdded = false;
  int sphere = 0;
  bool shadowMaps = false;
  int lights = 0;  // that light each pixel
};

// None for a number outside the table or one of its unused slots.
std::optional<ModelVertexProgram> DescribeModelVertexShader(int slot);
std::optional<ModelPixelProgram> DescribeModelPixelShader(int slot);

}  // namespace varur
