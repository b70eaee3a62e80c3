#include <gtest/gtest.h>

#include <cmath>

#include "media/model/toon_lighting.h"

namespace varur {
namespace {

TEST(ToonLighting, ScalesColoursToFullBrightness) {
  EXPECT_EQ(ScaleColorToMaxBrightness(0.5f, 0.25f, 0), (ColorF{1, 0.5f, 0, 0}));
  EXPECT_EQ(ScaleColorToMaxBrightness(0.3f, 0.3f, 0.3f), (ColorF{1, 1, 1, 0}));
  EXPECT_EQ(ScaleColorToMaxBrightness(0, 0, 0), (ColorF{1, 1, 1, 0}));
}

ToonLight Directional(VectorF direction) {
  ToonLight light;
  light.diffuse = {1, 0.5f, 0.25f, 1};
  light.specular = {1, 1, 1, 1};
  light.direction = direction;
  return light;
}

TEST(ToonLighting, PutsTheHueInTheColourAndTheBrightnessInTheCoordinates) {
  ToonSurface surface;
  surface.power = 2.5f;
  surface.ambientTerm = {0.1f, 0.1f, 0.1f, 0};
  surface.diffuse = {200, 100, 50, 255};
  surface.specular = {255, 255, 255, 255};
  const ToonLight light = Directional({0, 0, 1});
  // Lit head on, with the camera behind the light.
  const ToonVertex lit = LightToonVertex(surface, std::span(&light, 1), MatrixF::Identity(), {0, 0, 5}, {0, 0, -1});
  EXPECT_EQ(lit.diffuse, 0xFFC8320Cu);  // the base times the light's hue at full brightness: (1, 0.5, 0.25)
  EXPECT_EQ(lit.set1[0], 1.1f);         // ambient plus the full diffuse
  EXPECT_EQ(lit.set2[0], 1.0f);         // the highlight

  // Turned away, with a power that has no real value for a negative base: no highlight rather than a NaN.
  const ToonVertex away = LightToonVertex(surface, std::span(&light, 1), MatrixF::Identity(), {0, 0, 5}, {0, 0, 1});
  EXPECT_EQ(away.set2[0], 0.0f);
  EXPECT_FALSE(std::isnan(away.set1[0]));
  EXPECT_NEAR(away.set1[0], 0.1f, 1e-6f);
}

TEST(ToonLighting, ClampsTheShadedKindsProductsNotItsSums) {
  ToonSurface surface;
  surface.kind = MaterialKind::kToonShaded;
  surface.power = 1;
  surface.diffuse = {100, 100, 100, 128};
  surface.specular = {10, 200, 0, 255};
  ToonLight light = Directional({0, 0, 1});
  light.specular = {2, 2, 2, 1};
  const ToonVertex v = LightToonVertex(surface, std::span(&light, 1), MatrixF::Identity(), {0, 0, 5}, {0, 0, -1});
  EXPECT_EQ(v.diffuse, 0x80643219u);   // 100 x (1, 0.5, 0.25)
  EXPECT_EQ(v.specular, 0xFF14FE00u);  // 10 x 2, 200 x 2 clamped, 0
  EXPECT_EQ(v.set1[0], 1.0f);
  EXPECT_FALSE(v.writesSet2);
}

TEST(ToonLighting, GivesASpotWithOneConeAHardEdge) {
  ToonSurface surface;
  surface.kind = MaterialKind::kToonShaded;
  ToonLight spot;
  spot.type = LightType::kSpot;
  spot.position = {0, 0, -10};
  spot.direction = {0, 0, 1};
  spot.cosPhi = spot.cosTheta = std::cos(0.1f);
  spot.attenuation = {0, 1, 0};
  const auto factor = [&](VectorF at) {
    return LightToonVertex(surface, std::span(&spot, 1), MatrixF::Identity(), at, {0, 0, -1}).set1[0];
  };
  EXPECT_EQ(factor({0, 0, 0}), 0.1f);  // attenuated by 1 / (1 x 10), inside the cone
  EXPECT_EQ(factor({5, 0, 0}), 0.0f);
}

}  // namespace
}  // namespace varur
