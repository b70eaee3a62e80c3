// Toon lighting of one vertex on the processor, for devices that cannot light toon materials themselves: the colours
// keep the hue, and texture coordinates carry the brightness that the gradation textures then look up.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "media/base/matrix.h"
#include "media/graphics/lights.h"
#include "media/model/model_records.h"

namespace varur {

// The same hue at full brightness; white for black and greys.
ColorF ScaleColorToMaxBrightness(float red, float green, float blue);

struct ToonLight {
  LightType type = LightType::kDirectional;
  ColorF diffuse;
  ColorF specular;
  ColorF ambient;  // the light's ambient times the material's
  VectorF position;
  VectorF direction;
  std::array<float, 3> attenuation{1, 0, 0};
  float cosPhi = 0;    // of half the outer cone
  float cosTheta = 0;  // of half the inner cone
};

ToonLight ToonLightOf(const LightParams& light, ColorF materialAmbient);

struct ToonSurface {
  MaterialKind kind = MaterialKind::kToon;
  bool sphere = false;  // kind 2 with a sphere map: set 2 takes the view-space normal
  float power = 0;
  ColorF ambientTerm;                     // global ambient times material ambient, plus emissive
  std::array<std::uint8_t, 4> diffuse{};  // red, green, blue, alpha of the vertex or the material
  std::array<std::uint8_t, 4> specular{};
};

struct ToonVertex {
  std::uint32_t diffuse = 0;  // 0xAARRGGBB
  std::uint32_t specular = 0;
  std::array<float, 2> set1{};
  std::array<float, 2> set2{};
  bool writesSet2 = false;
};

// P and N in world space; N of unit length where the caller has made it so.
ToonVertex LightToonVertex(const ToonSurface& surface, std::span<const ToonLight> lights, const MatrixF& view,
                           VectorF position, VectorF normal);

// A material colour as bytes: each channel times 255, truncated, clamped to 0-255.
std::array<std::uint8_t, 4> ColorBytes(ColorF color);
std::array<std::uint8_t, 4> ArgbBytes(std::uint32_t argb);

}  // namespace varur
