/*
 * Checks the arithmetic that turns lighting, fog, shadow maps, color rule and alpha test into one
 * vertex and one pixel entry of a shared shader table. Fixed cases pin the numbers themselves, and
 * a sweep then feeds chosen entries to the describing functions, which must give the inputs back.
 * Up to three enabled lights are worked out by the vertex and more by the pixel, so the two roles
 * use different ranges of the table.
 */
#include "media/model/lit_shader_choice.h"

#include <gtest/gtest.h>

#include <array>

namespace varur {
namespace {

using enum LightType;

// Sets are numbered in order, strongest light first: directional over spot over point over none.
// Six lights of four types make 84 sets, so six directional ones are 83; three lights make 20. The
// classes count point and spot as one, leaving 10. A set out of order gives 0, the same as no
// lights.
TEST(LitShaderChoice, NumbersTheLightCombinations) {
  const struct {
    std::array<LightType, 6> lights;
    int six, three, classes;
  } cases[] = {
      {{}, 0, 0, 0},
      {{kDirectional, kPoint}, 29, 11, 5},
      {{kDirectional, kDirectional, kDirectional, kDirectional, kDirectional, kDirectional}, 83, 19, 9},
      {{kPoint, kPoint}, 2, 2, 2},
      {{kSpot, kPoint, kPoint}, 9, 6, 3},
      {{kPoint, kDirectional}, 0, 0, 0},  // not strongest first
  };
  for (const auto& [lights, six, three, classes] : cases) {
    EXPECT_EQ(LitLightCombination(lights), six) << six;
    EXPECT_EQ(LitFirstLightCombination(lights), three) << three;
    EXPECT_EQ(LitFirstLightClassCombination(lights), classes) << classes;
  }
}

TEST(LitShaderChoice, NumbersTheCasesAsTheTableDoes) {
  // Four lights go by the pixel. With fog 1, s 1, v 1 and b 2 the vertex entry is 1 + 4 = 5 and
  // the pixel entry 8 + 1 + 2 * (2 + 7 * 135) = 1903.
  LitShaderInputs fourLights{.lighting = true,
                             .fog = 1,
                             .shadowMaps = true,
                             .rule = ColorRule::kInvert,
                             .alphaTest = true,
                             .lights = {kDirectional, kDirectional, kPoint, kPoint},
                             .enabledLights = 4};
  // Two lights go by the vertex: 2366 + 5 + 20 * 6 = 2491, and with b 4 and no alpha test 2542 + 2
  // * (4 + 7 * 12) = 2718.
  const LitShaderInputs twoLights{.lighting = true,
                                  .fog = 2,
                                  .shadowMaps = true,
                                  .rule = ColorRule::kPremultiplied,
                                  .lights = {kSpot, kPoint},
                                  .enabledLights = 2};
  const LitShaderInputs unlit{.fog = 3, .rule = ColorRule::kPremultipliedTimes4, .alphaTest = true};
  // Keeps the four lights, the fog and the rule, yet must land on the shadow map's own entries:
  // that pass comes before any lighting.
  LitShaderInputs intoShadowMap = fourLights;
  intoShadowMap.drawingIntoShadowMap = true;
  const struct {
    const char* what;
    LitShaderInputs in;
    int vertex, pixel;
  } cases[] = {
      // fog + 4 s, and 8 + v + 2 (b + 7 (L6 + 84 s)) with L6 = 51.
      {"by the pixel", fourLights, 5, 1903},
      // 2366 + L3 + 20 (fog + 4 s), 2542 + v + 2 (b + 7 (L3s + 10 s)) with L3 = 5 and L3s = 2.
      {"by the vertex", twoLights, 2491, 2718},
      {"unlit", unlit, 2365, 2541},
      {"into a shadow map", intoShadowMap, 2360, 2527},
  };
  for (const auto& [what, in, vertex, pixel] : cases) {
    const LitShaderPair pair = ChooseLitShaders(in);
    EXPECT_EQ(pair.vertex, vertex) << what;
    EXPECT_EQ(pair.pixel, pixel) << what;
  }
  // Without lighting the fog alone tells the vertex shader, whatever the lights are.
  LitShaderInputs unlitLights = fourLights;
  unlitLights.lighting = false;
  unlitLights.fog = 3;
  EXPECT_EQ(ChooseLitShaders(unlitLights).vertex, 2365);
}

// Every entry that the choice can give says what it was chosen for; the reserved one is never given.
TEST(LitShaderChoice, ReadsBackWhatEachEntryMeans) {
  // The sets have 0, 2, 5 and 4 lights, so both sides of the limit of three are covered.
  const std::array<std::array<LightType, 6>, 4> lightSets{
      {{}, {kDirectional, kPoint}, {kSpot, kSpot, kPoint, kPoint, kPoint}, {kDirectional, kSpot, kSpot, kSpot}}};
  for (const auto& lights : lightSets) {
    int enabled = 0;
    for (const LightType type : lights) enabled += type != kUnset ? 1 : 0;
    for (int fog = 0; fog < 4; ++fog) {
      for (int rule = 0; rule < kColorRuleCount; ++rule) {
        for (const bool shadowMaps : {false, true}) {
          for (const bool alphaTest : {false, true}) {
            const LitShaderInputs in{.lighting = true,
                                     .fog = fog,
                                     .shadowMaps = shadowMaps,
                                     .rule = static_cast<ColorRule>(rule),
                                     .alphaTest = alphaTest,
                                     .lights = lights,
                                     .enabledLights = enabled};
            const LitShaderPair pair = ChooseLitShaders(in);
            const auto vertex = DescribeLitVertexShader(pair.vertex);
            const auto pixel = DescribeLitPixelShader(pair.pixel);
            ASSERT_TRUE(vertex && pixel) << pair.vertex << " " << pair.pixel;
            // Vertex and pixel entries share one numbering, so neither describing function may
            // accept the other's entry.
            EXPECT_FALSE(DescribeLitPixelShader(pair.vertex) || DescribeLitVertexShader(pair.pixel));
            const LitRole role = enabled > 3 ? LitRole::kPerPixel : LitRole::kPerVertex;
            EXPECT_EQ(vertex->role, role);
            EXPECT_EQ(pixel->role, role);
            EXPECT_EQ(vertex->fog, fog);
            EXPECT_EQ(vertex->shadowMaps, shadowMaps);
            EXPECT_EQ(pixel->shadowMaps, shadowMaps);
            EXPECT_EQ(pixel->rule, in.rule);
            EXPECT_EQ(pixel->alphaTest, alphaTest);
            // Only the shader that does the lighting knows the lights: by the pixel all six slots,
            // by the vertex just the first three.
            if (role == LitRole::kPerPixel) {
              EXPECT_EQ(pixel->lights, lights);
            } else {
              EXPECT_EQ(vertex->lights, (std::array{lights[0], lights[1], lights[2]}));
            }
          }
        }
      }
    }
  }
  // 2361 lies between the shadow map's entry 2360 and the unlit ones, which end at 2365 for fog 3.
  // The other two numbers lie just outside the table.
  EXPECT_FALSE(DescribeLitVertexShader(2361));
  EXPECT_FALSE(DescribeLitPixelShader(kLitShaderEntries));
  EXPECT_FALSE(DescribeLitVertexShader(-1));
}

}  // namespace
}  // namespace varur
