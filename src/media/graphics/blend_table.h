// What each blend mode asks of a device: arithmetic on the drawn colour, then an equation between it and the target.
#pragma once

#include <cstdint>

#include "media/raster/blend_mode.h"

namespace varur {

// Both are numbered as Direct3D 9 and 11 number them.
enum class BlendFactor : std::uint8_t {
  kZero = 1,
  kOne,
  kSourceColor,
  kInverseSourceColor,
  kSourceAlpha,
  kInverseSourceAlpha,
  kTargetAlpha,
  kInverseTargetAlpha,
  kTargetColor,
  kInverseTargetColor,
  kSaturatedSourceAlpha,
};
enum class BlendOperation : std::uint8_t { kAdd = 1, kSubtract, kReverseSubtract, kMinimum, kMaximum };

struct BlendTerms {
  BlendFactor source = BlendFactor::kOne;
  BlendFactor target = BlendFactor::kZero;
  BlendOperation operation = BlendOperation::kAdd;

  friend constexpr bool operator==(BlendTerms, BlendTerms) = default;
};

struct BlendEquation {
  bool enabled = false;
  BlendTerms color;
  BlendTerms alpha;

  friend constexpr bool operator==(const BlendEquation&, const BlendEquation&) = default;
};

// shaders/color_rules.hlsl has the arithmetic, under the same numbers.
enum class ColorRule : std::uint8_t {
  kPlain,
  kFadeToWhite,
  kInvert,
  kTimes4,
  kPremultiplied,
  kPremultipliedInvert,
  kPremultipliedTimes4,
};
inline constexpr int kColorRuleCount = 7;

struct BlendRow {
  ColorRule rule = ColorRule::kPlain;
  BlendEquation equation;
  bool skipsClearTexels = false;  // when it blends, texels of alpha 0 are not drawn at all
};

// A number that names no mode gets the row of BlendMode::kNone.
const BlendRow& BlendRowFor(BlendMode mode);

// The equation of BlendMode::kCustom as a program gives it. Factor codes 0 to 10 are zero, one, source colour, its
// inverse, source alpha, its inverse, target colour, its inverse, target alpha, its inverse and saturated source alpha;
// operation codes 0 to 4 add, subtract, reverse subtract, take the minimum and the maximum.
struct FreeBlendCodes {
  int enabled = 0;
  int source = 0;
  int target = 0;
  int operation = 0;
  int sourceAlpha = 0;
  int targetAlpha = 0;
  int alphaOperation = 0;

  friend constexpr bool operator==(const FreeBlendCodes&, const FreeBlendCodes&) = default;
};
// Codes outside their ranges are taken as 0.
BlendEquation FreeBlendEquation(const FreeBlendCodes& codes);

// The equation of the mode, or of the codes for BlendMode::kCustom, with the target's alpha kept if asked.
BlendEquation ChooseBlendEquation(BlendMode mode, const FreeBlendCodes& codes, bool keepTargetAlpha);

}  // namespace varur
