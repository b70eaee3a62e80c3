/*
 * Turns the state of a lit draw into a vertex and a pixel entry of one table, and reads the
 * meaning of an entry back from its number. Within a group, an entry is a number with mixed
 * digits. For pixels these are, from the fastest to the slowest, alpha test, colour rule, lights
 * and shadow maps; for vertices lights, fog and shadow maps, as far as the group has them.
 * ChooseLitShaders composes the digits and the Describe functions take them apart, so both must
 * change together with the group starts.
 */
#include "media/model/lit_shader_choice.h"

#include <span>
#include <utility>

namespace varur {
namespace {

// Where each group of the table starts.
namespace entry {
// Each start is the previous one plus the size of its group. The per-vertex vertex group has 20 *
// 4 * 2 = 160 entries, from 2366 up to 2526. The pixel groups fit only a kColorRuleCount of 7: the
// unlit one has 2 * 7 = 14 entries.
constexpr int kPerPixelVertex = 0;
constexpr int kPerPixelPixel = 8;
constexpr int kIntoShadowMapVertex = 2360;
constexpr int kReservedVertex = 2361;
constexpr int kUnlitVertex = 2362;
constexpr int kPerVertexVertex = 2366;
constexpr int kIntoShadowMapPixel = 2526;
constexpr int kUnlitPixel = 2528;
constexpr int kPerVertexPixel = 2542;
constexpr int kEnd = kLitShaderEntries;
}  // namespace entry

constexpr int kFogModes = 4;
// Counts of falling sequences, where a digit may repeat but not rise: six digits of four values
// give 84, three of four values 20, and three of three values 10.
constexpr int kSixLightCombinations = 84;
constexpr int kThreeLightCombinations = 20;
constexpr int kThreeClassCombinations = 10;

template <std::size_t N>
int Combination(const std::array<LightType, 6>& lights, int (*digit)(LightType)) {
  std::array<int, N> digits{};
  for (std::size_t i = 0; i < N; ++i) digits[i] = digit(lights[i]);
  return CombinationNumber(digits);
}

int TypeDigit(LightType type) { return std::to_underlying(type); }
// Point lights and spots are one class, directional lights another.
int ClassDigit(LightType type) { return (std::to_underlying(type) + 1) / 2; }

// The falling sequence of light types whose number is `number`, for the first `count` slots.
template <std::size_t N>
std::array<LightType, 6> LightsOfCombination(int number) {
  // Counts up from all zeros, so the cost grows with the number. With three digits the order is
  // 000, 100, 110, 111, 200, so number 4 gives 2, 0, 0. The number must be below the count of
  // combinations, which the callers ensure with a remainder.
  std::array<LightType, 6> lights{};
  std::array<int, N> digits{};
  // Falling sequences counted upward: the one after a sequence raises its last digit that may still rise.
  for (int seen = 0; seen < number; ++seen) {
    // A digit equal to the one before it cannot rise without breaking the fall, so the search
    // moves left; the first digit may rise freely.
    std::size_t place = N - 1;
    while (place > 0 && digits[place] == digits[place - 1]) --place;
    ++digits[place];
    for (std::size_t rest = place + 1; rest < N; ++rest) digits[rest] = 0;
  }
  for (std::size_t i = 0; i < N; ++i) lights[i] = static_cast<LightType>(digits[i]);
  return lights;
}

// The alpha test is the lowest digit: with it on and a rule of value 3 the result is 1 + 2 * 3 =
// 7, which ReadPixelDigits splits into the same two again.
int PixelDigits(const LitShaderInputs& in) { return (in.alphaTest ? 1 : 0) + 2 * std::to_underlying(in.rule); }

struct PixelDigitsRead {
  bool alphaTest;
  ColorRule rule;
  int rest;
};

// What remains in `rest` is the light combination plus the number of combinations where shadow
// maps are in use.
PixelDigitsRead ReadPixelDigits(int index) {
  return {index % 2 != 0, static_cast<ColorRule>(index / 2 % kColorRuleCount), index / 2 / kColorRuleCount};
}

}  // namespace

int LitLightCombination(const std::array<LightType, 6>& lights) { return Combination<6>(lights, TypeDigit); }
int LitFirstLightCombination(const std::array<LightType, 6>& lights) { return Combination<3>(lights, TypeDigit); }
// Spots and point lights share a digit here, so sequences that differ only in these get the same
// pixel entry.
int LitFirstLightClassCombination(const std::array<LightType, 6>& lights) { return Combination<3>(lights, ClassDigit); }

LitShaderPair ChooseLitShaders(const LitShaderInputs& in) {
  const int v = in.alphaTest ? 1 : 0;
  const int s = in.shadowMaps ? 1 : 0;
  // Comes first because drawing into a shadow map overrides lighting, fog and colour rule alike.
  if (in.drawingIntoShadowMap) return {entry::kIntoShadowMapVertex, entry::kIntoShadowMapPixel + v};
  // The fog must lie in 0 to 3; a 4 would already reach the first per-vertex entry.
  if (!in.lighting) return {entry::kUnlitVertex + in.fog, entry::kUnlitPixel + PixelDigits(in)};
  const int perPixel = in.fog + kFogModes * s;
  // The vertex entry leaves the lights out, since the pixel entry carries them.
  if (in.enabledLights > 3) {
    return {entry::kPerPixelVertex + perPixel,
            entry::kPerPixelPixel + PixelDigits(in) +
                2 * kColorRuleCount * (LitLightCombination(in.lights) + kSixLightCombinations * s)};
  }
  // With fog 1, no shadow maps and light combination 4 the vertex entry is 2366 + 4 + 20 * 1 =
  // 2390. Lighting with no light on also comes here, with combination 0.
  return {entry::kPerVertexVertex + LitFirstLightCombination(in.lights) + kThreeLightCombinations * perPixel,
          entry::kPerVertexPixel + PixelDigits(in) +
              2 * kColorRuleCount * (LitFirstLightClassCombination(in.lights) + kThreeClassCombinations * s)};
}

std::optional<LitVertexProgram> DescribeLitVertexShader(int number) {
  if (number >= entry::kPerPixelVertex && number < entry::kPerPixelPixel) {
    return LitVertexProgram{LitRole::kPerPixel, number % kFogModes, number / kFogModes != 0};
  }
  if (number == entry::kIntoShadowMapVertex) return LitVertexProgram{LitRole::kIntoShadowMap};
  if (number >= entry::kUnlitVertex && number < entry::kPerVertexVertex) {
    return LitVertexProgram{LitRole::kUnlit, number - entry::kUnlitVertex};
  }
  if (number >= entry::kPerVertexVertex && number < entry::kIntoShadowMapPixel) {
    // Undoes the sum in ChooseLitShaders: 2390 gives index 24, hence fog 1 without shadow maps and
    // light combination 4.
    const int index = number - entry::kPerVertexVertex;
    const int perPixel = index / kThreeLightCombinations;
    const std::array<LightType, 6> lights = LightsOfCombination<3>(index % kThreeLightCombinations);
    return LitVertexProgram{
        LitRole::kPerVertex, perPixel % kFogModes, perPixel / kFogModes != 0, {lights[0], lights[1], lights[2]}};
  }
  if (number == entry::kReservedVertex) return std::nullopt;  // never chosen
  return std::nullopt;
}

std::optional<LitPixelProgram> DescribeLitPixelShader(int number) {
  if (number >= entry::kPerPixelPixel && number < entry::kIntoShadowMapVertex) {
    const auto [alphaTest, rule, rest] = ReadPixelDigits(number - entry::kPerPixelPixel);
    return LitPixelProgram{LitRole::kPerPixel, alphaTest, rule, rest / kSixLightCombinations != 0,
                           LightsOfCombination<6>(rest % kSixLightCombinations)};
  }
  if (number >= entry::kIntoShadowMapPixel && number < entry::kUnlitPixel) {
    // The group has two entries, the first without the alpha test and the second with it.
    return LitPixelProgram{LitRole::kIntoShadowMap, number != entry::kIntoShadowMapPixel};
  }
  if (number >= entry::kUnlitPixel && number < entry::kPerVertexPixel) {
    // `rest` is 0 throughout this group, which has neither lights nor shadow maps to tell apart.
    const auto [alphaTest, rule, rest] = ReadPixelDigits(number - entry::kUnlitPixel);
    return LitPixelProgram{LitRole::kUnlit, alphaTest, rule};
  }
  if (number >= entry::kPerVertexPixel && number < entry::kEnd) {
    const auto [alphaTest, rule, rest] = ReadPixelDigits(number - entry::kPerVertexPixel);
    // By class only: the vertices say which light is a spot.
    return LitPixelProgram{LitRole::kPerVertex, alphaTest, rule, rest / kThreeClassCombinations != 0};
  }
  return std::nullopt;
}

}  // namespace varur
