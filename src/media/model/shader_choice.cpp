/*
 * Turns the state of a material and of the drawing into indices of one shader table, and turns
 * such an index back into a description of its shader. An index is the start of a group plus
 * digits of mixed bases, one for each feature that the group varies. ChooseModelShaders builds the
 * indices, TakesPerPixelPair picks between the two pairs it can return, and the two Describe
 * functions take the digits apart again. Both directions rely on the same starts and factors, so a
 * change to one must be made in the other.
 */
#include "media/model/shader_choice.h"

#include <algorithm>
#include <utility>

#include "media/graphics/lights.h"

namespace varur {
namespace {

// Where each group of the table starts.
namespace slot {
// A group ends where the next one starts, so its size is fixed by its digits. The per-pixel vertex
// shaders take 4 fogs x 2 bumps x 3 groups x 2 shadow states = 48 slots, 2 to 49.
constexpr int kPlainPixel = 0;
constexpr int kPerPixelVertex = 2;
constexpr int kPerPixelToon = 50;
constexpr int kPerPixelShadedToon = 242;
constexpr int kPerPixelOther = 314;
// The material kind is used as a digit without subtracting the first special kind, so the first
// slot in use is 554 + 2 * 3 = 560.
constexpr int kSpecialKindPixel = 554;
constexpr int kOutlineIntoShadowMapVertex = 572;
constexpr int kOutlineVertex = 578;
constexpr int kIntoShadowMapVertex = 602;
constexpr int kUnlitVertex = 608;
// 20 combinations of three lights times 48 vertex digits make 960 slots, up to 1591.
constexpr int kPerVertexVertex = 632;
constexpr int kToonIntoShadowMapPixel = 1592;
constexpr int kSinglePixel = 1616;
constexpr int kPerVertexToon = 1636;
constexpr int kPerVertexShadedToon = 1956;
constexpr int kPerVertexOther = 2076;
}  // namespace slot

// Within the single pixel shaders.
constexpr int kUnlitToon = 2;
constexpr int kUnlitShadedToon = 6;
constexpr int kUnlitOther = 10;
// Counts from kToonIntoShadowMapPixel, not from kSinglePixel: the first such shader is 1592 + 12 =
// 1604.
constexpr int kShadedToonIntoShadowMap = 12;

constexpr int kFirstSpecialKind = 3;
constexpr int kLastSpecialKind = 8;

bool IsSpecialKind(int kind) { return kind >= kFirstSpecialKind && kind <= kLastSpecialKind; }

int LightKindNumber(const std::array<LightType, 3>& lights) {
  std::array<int, 3> kinds{};
  std::ranges::transform(lights, kinds.begin(), [](LightType type) { return std::to_underlying(type); });
  return CombinationNumber(kinds);
}

// Point lights and spots are one class, directional lights another.
int LightClassNumber(const std::array<LightType, 3>& lights) {
  std::array<int, 3> classes{};
  // Maps the values 0, 1, 2, 3 to 0, 1, 1, 2. Three classes give 10 combinations where four kinds
  // give 20, which keeps the pixel groups smaller.
  std::ranges::transform(lights, classes.begin(), [](LightType type) { return (std::to_underlying(type) + 1) / 2; });
  return CombinationNumber(classes);
}

// The inverse of LightKindNumber, found by trying the 20 triples in falling order. A number that
// matches none gives three lights of value 0.
std::array<LightType, 3> LightKindsOfNumber(int number) {
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b <= a; ++b) {
      for (int c = 0; c <= b; ++c) {
        const std::array kinds{static_cast<LightType>(a), static_cast<LightType>(b), static_cast<LightType>(c)};
        if (LightKindNumber(kinds) == number) return kinds;
      }
    }
  }
  return {};
}

// The digits that the vertex shaders of the lit groups share: fog, bump, group, shadow maps.
int VertexDigits(const ModelShaderInputs& in) { return in.fog + 4 * in.bump + 8 * in.group + 24 * in.shadowMaps; }

// The digits after the alpha test and the lights that a lit pixel shader of the material's kind adds.
int LitPixelDigits(const ModelShaderInputs& in) {
  // A factor is the product of the ranges before it: the layer has five values (0 to 4), so the
  // shadow maps count 2 * 5 = 10. Toon materials get 16 values, shaded toon ones 6 and the others
  // 20.
  switch (in.kind) {
    case 1: return in.bump + 2 * in.toonSpecularAdded + 4 * in.toonMultiplied + 8 * in.shadowMaps;
    case 2: return in.sphere + 3 * in.shadowMaps;
    default: return in.bump + 2 * in.layer + 10 * in.shadowMaps;
  }
}

// Fills both pairs, per vertex and per pixel, and leaves the choice between them to
// TakesPerPixelPair.
ModelShaderChoice ChooseLit(const ModelShaderInputs& in) {
  const int a = in.alphaTest ? 1 : 0;
  const int digits = LitPixelDigits(in);
  const int perVertexPixel = in.kind == 1   ? slot::kPerVertexToon
                             : in.kind == 2 ? slot::kPerVertexShadedToon
                                            : slot::kPerVertexOther;
  const int perPixelPixel = in.kind == 1   ? slot::kPerPixelToon
                            : in.kind == 2 ? slot::kPerPixelShadedToon
                                           : slot::kPerPixelOther;
  ModelShaderChoice choice;
  // With light number 5, fog 1 and the other digits 0, the vertex shader is 632 + 5 + 20 * 1 =
  // 657.
  choice.perVertex = {slot::kPerVertexVertex + LightKindNumber(in.firstLights) + 20 * VertexDigits(in),
                      perVertexPixel + a + 2 * LightClassNumber(in.firstLights) + 20 * digits};
  choice.perPixel.vertex = slot::kPerPixelVertex + VertexDigits(in);
  const int lights = std::clamp(in.lights, 0, 6);
  // Without lights the pixel index keeps its default, and TakesPerPixelPair rejects a negative
  // one. A toon material with alpha test, 4 lights and digits 3 gives 50 + 1 + 6 + 36 = 93.
  if (lights >= 1) choice.perPixel.pixel = perPixelPixel + a + 2 * (lights - 1) + 12 * digits;
  return choice;
}

}  // namespace

// One set shared by all callers: a change through the reference affects the inputs made
// afterwards.
ModelShaderSwitches& GetModelShaderSwitches() {
  static ModelShaderSwitches switches;
  return switches;
}

// Fills in what the material and the draw state tell. The outline, lighting, fog and light fields
// keep their defaults here and are left to the caller.
ModelShaderInputs ModelMaterialShaderInputs(int vertexType, const ModelBaseMaterial& base,
                                            const ModelMaterial& material) {
  const DrawState& state = GetDrawState();
  ModelShaderInputs in;
  in.group = vertexType == 1 || vertexType == 2 ? vertexType : 0;
  in.bump = base.normalMapLayers > 0;
  // An alpha test with kGreater selects the shaders without the alpha test digit.
  in.alphaTest = material.alphaTest && static_cast<Comparison>(material.alphaTestFunction) != Comparison::kGreater;
  in.shadowMaps = state.shadowMapCount != 0;
  in.kind = static_cast<int>(base.kind);
  // 0 stands for at most one diffuse layer; otherwise it is the second layer's blend plus one, so
  // a blend of 2 gives 3. The table has room for 0 to 4.
  in.layer = material.diffuseLayers <= 1 ? 0 : static_cast<int>(material.diffuseBlends[1]) + 1;
  in.toonMultiplied = material.toonDiffuseBlend == 2;
  in.toonSpecularAdded = material.toonSpecularBlend == 1;
  if (material.sphereMapTexture >= 0) {
    // The shader digits run the other way round from the blend values: blend 1 is digit 2, and
    // blend 2 is digit 1.
    in.sphere = material.sphereMapBlend == 1 ? 2 : material.sphereMapBlend == 2 ? 1 : 0;
  }
  in.drawingIntoShadowMap = state.drawingIntoShadowMap;
  in.plain = GetModelShaderSwitches().plainShaders;
  return in;
}

// The order of the tests is the order of precedence: an outline wins over plain shaders, these
// over drawing into a shadow map, then come the special kinds, and lighting counts last.
ModelShaderChoice ChooseModelShaders(const ModelShaderInputs& in) {
  const int a = in.alphaTest ? 1 : 0;
  const int b = in.bump ? 1 : 0;
  // Bump and group together, 0 to 5. Times 4, it leaves room for the fog digit and matches
  // VertexDigits without shadow maps.
  const int boned = b + 2 * in.group;
  const int toonDiffuse = in.toonMultiplied ? 1 : 0;
  ModelShaderChoice choice;
  if (in.outline && in.drawingIntoShadowMap) {
    choice.perVertex = {slot::kOutlineIntoShadowMapVertex + boned, slot::kSinglePixel + a};
  } else if (in.outline) {
    choice.perVertex = {slot::kOutlineVertex + in.fog + 4 * boned, slot::kSinglePixel + kUnlitOther + a};
  } else if (in.plain) {
    // Plain shaders use the per-pixel pair with fog and shadow maps left at 0. The mark makes
    // TakesPerPixelPair accept them whatever the lights are.
    choice.perPixel = {slot::kPerPixelVertex + 4 * boned, slot::kPlainPixel + b};
    choice.plain = true;
  } else if (in.drawingIntoShadowMap) {
    // Shaded toon shaders step by 4 for the sphere digit, though the alpha test fills just two of
    // the four. Sphere 2 with alpha test is 1592 + 12 + 1 + 8 = 1613.
    const int pixel = in.kind == 1   ? slot::kToonIntoShadowMapPixel + a + 2 * toonDiffuse
                      : in.kind == 2 ? slot::kToonIntoShadowMapPixel + kShadedToonIntoShadowMap + a + 4 * in.sphere
                                     : slot::kSinglePixel + a;
    choice.perVertex = {slot::kIntoShadowMapVertex + boned, pixel};
  } else if (IsSpecialKind(in.kind)) {
    choice.perVertex = {slot::kUnlitVertex + 4 * boned, slot::kSpecialKindPixel + a + 2 * in.kind};
  } else if (!in.lighting) {
    // The highest slot here is layer 4 with alpha test, 1616 + 10 + 1 + 8 = 1635, right before the
    // per-vertex toon group.
    const int pixel = in.kind == 1   ? slot::kSinglePixel + kUnlitToon + a + 2 * toonDiffuse
                      : in.kind == 2 ? slot::kSinglePixel + kUnlitShadedToon + a
                                     : slot::kSinglePixel + kUnlitOther + a + 2 * in.layer;
    choice.perVertex = {slot::kUnlitVertex + in.fog + 4 * boned, pixel};
  } else {
    choice = ChooseLit(in);
  }
  return choice;
}

bool TakesPerPixelPair(const ModelShaderChoice& choice, int enabledLights, bool perPixelSwitch) {
  if (choice.plain) return true;
  // The per-vertex pair is chosen from three lights, so a fourth enabled light calls for the
  // per-pixel pair even with the switch off.
  return choice.perPixel.pixel >= 0 && (enabledLights > 3 || perPixelSwitch);
}

// Undoes the vertex half of the choice. An index in a pixel group, or outside the table, gives
// nullopt.
std::optional<ModelVertexProgram> DescribeModelVertexShader(int index) {
  ModelVertexProgram program;
  // Fog, bump and group, low digit first, as most groups number them.
  const auto unpack = [&](int digits) {
    program.fog = digits % 4;
    program.bump = digits / 4 % 2 != 0;
    program.group = digits / 8 % 3;
    // Outline and unlit groups have just 24 digit values, so this stays false for them.
    program.shadowMaps = digits / 24 != 0;
  };
  const auto unpackBoned = [&](int boned) {
    program.bump = boned % 2 != 0;
    program.group = boned / 2;
  };
  if (index >= slot::kPerPixelVertex && index < slot::kPerPixelToon) {
    program.role = ModelVertexRole::kPerPixel;
    unpack(index - slot::kPerPixelVertex);
  } else if (index >= slot::kOutlineIntoShadowMapVertex && index < slot::kOutlineVertex) {
    program.role = ModelVertexRole::kOutlineIntoShadowMap;
    unpackBoned(index - slot::kOutlineIntoShadowMapVertex);
  } else if (index >= slot::kOutlineVertex && index < slot::kIntoShadowMapVertex) {
    program.role = ModelVertexRole::kOutline;
    unpack(index - slot::kOutlineVertex);
  } else if (index >= slot::kIntoShadowMapVertex && index < slot::kUnlitVertex) {
    program.role = ModelVertexRole::kIntoShadowMap;
    unpackBoned(index - slot::kIntoShadowMapVertex);
  } else if (index >= slot::kUnlitVertex && index < slot::kPerVertexVertex) {
    program.role = ModelVertexRole::kUnlit;
    unpack(index - slot::kUnlitVertex);
  } else if (index >= slot::kPerVertexVertex && index < slot::kToonIntoShadowMapPixel) {
    program.role = ModelVertexRole::kPerVertex;
    const int i = index - slot::kPerVertexVertex;
    // The light number is the low digit: slot 657 is 25 into the group, which gives lights 25 % 20
    // = 5 and digits 25 / 20 = 1.
    program.lights = LightKindsOfNumber(i % 20);
    unpack(i / 20);
  } else {
    return std::nullopt;
  }
  return program;
}

// Undoes the pixel half of the choice, and gives nullopt for vertex slots and for gaps inside a
// pixel group.
std::optional<ModelPixelProgram> DescribeModelPixelShader(int index) {
  ModelPixelProgram program;
  const auto unpackKind = [&](int kind, int digits) {
    program.kind = kind;
    if (kind == 1) {
      program.bump = digits % 2 != 0;
      program.toonSpecularAdded = digits / 2 % 2 != 0;
      program.toonMultiplied = digits / 4 % 2 != 0;
      program.shadowMaps = digits / 8 != 0;
    } else if (kind == 2) {
      program.sphere = digits % 3;
      program.shadowMaps = digits / 3 != 0;
    } else {
      program.bump = digits % 2 != 0;
      program.layer = digits / 2 % 5;
      program.shadowMaps = digits / 10 != 0;
    }
  };
  // Per-pixel groups: alpha test, lights less one (0-5), then the kind's digits.
  const auto perPixel = [&](int kind, int i) {
    program.role = ModelPixelRole::kPerPixel;
    program.alphaTest = i % 2 != 0;
    // Slot 93 is 43 into the toon group: the alpha test is 1, the lights are 43 / 2 % 6 + 1 = 4,
    // and 43 / 12 = 3 is left for the kind's digits.
    program.lights = i / 2 % 6 + 1;
    unpackKind(kind, i / 12);
  };
  // Per-vertex groups: alpha test, the light classes (0-9), then the kind's digits.
  const auto perVertex = [&](int kind, int i) {
    program.role = ModelPixelRole::kPerVertex;
    program.alphaTest = i % 2 != 0;
    // Dividing by 20 drops the alpha test and the light classes together; the classes are not
    // reported.
    unpackKind(kind, i / 20);
  };
  if (index >= slot::kPlainPixel && index < slot::kPerPixelVertex) {
    program.role = ModelPixelRole::kPlain;
    program.bump = index != 0;
  } else if (index >= slot::kPerPixelToon && index < slot::kPerPixelShadedToon) {
    perPixel(1, index - slot::kPerPixelToon);
  } else if (index >= slot::kPerPixelShadedToon && index < slot::kPerPixelOther) {
    perPixel(2, index - slot::kPerPixelShadedToon);
  } else if (index >= slot::kPerPixelOther && index < slot::kSpecialKindPixel) {
    perPixel(0, index - slot::kPerPixelOther);
  } else if (index >= slot::kSpecialKindPixel && index < slot::kOutlineIntoShadowMapVertex) {
    const int i = index - slot::kSpecialKindPixel;
    // The first six slots of the group would be kinds 0 to 2, which are not special.
    if (!IsSpecialKind(i / 2)) return std::nullopt;
    program.role = ModelPixelRole::kSpecialKind;
    program.alphaTest = i % 2 != 0;
    program.kind = i / 2;
  } else if (index >= slot::kToonIntoShadowMapPixel && index < slot::kSinglePixel) {
    const int i = index - slot::kToonIntoShadowMapPixel;
    program.role = ModelPixelRole::kIntoShadowMap;
    program.alphaTest = i % 2 != 0;
    if (i < 4) {
      program.kind = 1;
      program.toonMultiplied = i >= 2;
    } else if (i >= kShadedToonIntoShadowMap && (i - kShadedToonIntoShadowMap) % 4 < 2) {
      program.kind = 2;
      program.sphere = (i - kShadedToonIntoShadowMap) / 4;
    } else {
      // Offsets 4 to 11, and the upper two of each four from 12 on, such as 14 and 15, are gaps.
      return std::nullopt;
    }
  } else if (index >= slot::kSinglePixel && index < slot::kPerVertexToon) {
    const int i = index - slot::kSinglePixel;
    program.alphaTest = i % 2 != 0;
    if (i < kUnlitToon) {
      // The kind keeps its default here, because non-toon materials and outlines share these two
      // shaders.
      program.role = ModelPixelRole::kIntoShadowMap;
    } else if (i < kUnlitShadedToon) {
      program.role = ModelPixelRole::kUnlit;
      program.kind = 1;
      program.toonMultiplied = i >= kUnlitToon + 2;
    } else if (i < kUnlitShadedToon + 2) {
      program.role = ModelPixelRole::kUnlit;
      program.kind = 2;
    } else if (i >= kUnlitOther) {
      program.role = ModelPixelRole::kUnlit;
      program.layer = (i - kUnlitOther) / 2;
    } else {
      // Offsets 8 and 9 lie between the shaded toon pair and the other unlit shaders and are never
      // chosen.
      return std::nullopt;
    }
  } else if (index >= slot::kPerVertexToon && index < slot::kPerVertexShadedToon) {
    perVertex(1, index - slot::kPerVertexToon);
  } else if (index >= slot::kPerVertexShadedToon && index < slot::kPerVertexOther) {
    perVertex(2, index - slot::kPerVertexShadedToon);
  } else if (index >= slot::kPerVertexOther && index < kModelShaderSlots) {
    perVertex(0, index - slot::kPerVertexOther);
  } else {
    return std::nullopt;
  }
  return program;
}

}  // namespace varur
