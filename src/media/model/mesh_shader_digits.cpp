/*
 * Packs a mesh's material into the four shader numbers by adding digit times weight, and unpacks
 * three of them again by division and remainder. The weights in AddMeshShaderDigits and in the
 * readers must agree, so a changed digit range shifts each weight above it on both sides. A toon
 * mesh with a highlight and a multiplied diffuse gradation adds 1920 + 160 + 1 = 2081 to P.
 */
#include "media/model/mesh_shader_digits.h"

#include <utility>

namespace varur {
namespace {

// The digit of `weight` that takes `range` values.
int Digit(int number, int weight, int range) { return number / weight % range; }

// The number with that digit taken out.
int WithoutDigit(int number, int weight, int range) { return number - Digit(number, weight, range) * weight; }

}  // namespace

// Takes the base numbers by value, so a caller can reuse them for the next mesh. The material's
// digits must still be 0 in them: adding to a digit already at its top value would carry into the
// next one.
ModelShaderNumbers AddMeshShaderDigits(ModelShaderNumbers n, const ModelBaseMaterial& baseMaterial,
                                       const ModelMaterial& material, bool specular) {
  const int kind = static_cast<int>(baseMaterial.kind);
  // The kinds with programs of their own keep only the shadow maps' digits, and the pass in P.
  if (kind >= 3 && kind <= 8) {
    n.perPixelPixel = WithoutDigit(n.perPixelPixel, 2, 84);
    n.pixel = WithoutDigit(n.pixel, 2, 10);
    n.vertex = n.vertex % 3840;
    for (const auto& [weight, range] : {std::pair{2, 20}, {40, 4}, {160, 2}, {1, 2}})
      n.vertex = WithoutDigit(n.vertex, weight, range);
    // The top digit of P, which ReadModelPixelNumber gets back by plain division: kind 3 adds
    // 691200.
    n.pixel += kind * 230400;
  }
  if (baseMaterial.kind == MaterialKind::kToon) {
    n.pixel += 1920;
    n.perPixelPixel += 161280;
    if (material.toonDiffuseBlend == 2) n.pixel += 160, n.perPixelPixel += 1344;
    if (material.toonSpecularBlend == 1 && specular) n.pixel += 80, n.perPixelPixel += 672;
  }
  if (baseMaterial.kind == MaterialKind::kToonShaded) {
    // Sets two digits at once, toon and shaded: 1920 + 960 here, 161280 + 8064 in PL.
    n.pixel += 2880;
    n.perPixelPixel += 169344;
    if (material.sphereMapTexture >= 0) {
      // The digit runs opposite to the material's numbering: blend 2 becomes digit 1, blend 1
      // becomes digit 2.
      if (material.sphereMapBlend == 2) n.pixel += 320, n.perPixelPixel += 2688;
      if (material.sphereMapBlend == 1) n.pixel += 640, n.perPixelPixel += 5376;
    }
  }
  if (material.diffuseLayers > 1) {
    // The added 1 keeps 0 free for no second layer, since kAlpha is itself 0. The highest,
    // kMultiply2, gives 4, which fits the digit's five values.
    const int blend = static_cast<int>(material.diffuseBlends[1]) + 1;
    n.pixel += blend * 3840;
    n.perPixelPixel += blend * 16128;
  }
  if (baseMaterial.normalMapLayers != 0) n.vertex += 160, n.pixel += 20, n.perPixelVertex += 4, n.perPixelPixel += 168;
  if (specular) n.vertex += 1, n.pixel += 1, n.perPixelPixel += 1;
  if (material.specularMapLayers != 0) n.pixel += 40, n.perPixelPixel += 336;
  return n;
}

// Each weight is the one before times its range, as in 2 * 10 = 20 or 320 * 3 = 960.
ModelPixelNumber ReadModelPixelNumber(int p) {
  const auto digit = [p](int weight, int range) { return Digit(p, weight, range); };
  return {.specular = digit(1, 2) != 0,
          .lightClasses = digit(2, 10),
          .bump = digit(20, 2) != 0,
          .specularMap = digit(40, 2) != 0,
          .toonSpecularAdded = digit(80, 2) != 0,
          .toonMultiplied = digit(160, 2) != 0,
          .sphere = digit(320, 3),
          .shaded = digit(960, 2) != 0,
          .toon = digit(1920, 2) != 0,
          .layer = digit(3840, 5),
          .shadowUse = digit(19200, 4),
          .pass = digit(76800, 3),
          .kind = p / 230400};
}

// For example, 13 is 8 + 4 + 1: group 1, bump and fog mode 1.
ModelPerPixelVertexNumber ReadModelPerPixelVertexNumber(int vl) {
  return {.fog = vl % 4, .bump = vl / 4 % 2 != 0, .group = vl / 8 % 3, .shadowUse = vl / 24};
}

// The order differs from P: the toon digit stands on top, above the layer and the shadow use.
ModelPerPixelNumber ReadModelPerPixelNumber(int pl) {
  const auto digit = [pl](int weight, int range) { return Digit(pl, weight, range); };
  return {.specular = digit(1, 2) != 0,
          .lightKinds = digit(2, 84),
          .bump = digit(168, 2) != 0,
          .specularMap = digit(336, 2) != 0,
          .toonSpecularAdded = digit(672, 2) != 0,
          .toonMultiplied = digit(1344, 2) != 0,
          .sphere = digit(2688, 3),
          .shaded = digit(8064, 2) != 0,
          .layer = digit(16128, 5),
          .shadowUse = digit(80640, 2),
          .toon = pl / 161280 != 0};
}

}  // namespace varur
