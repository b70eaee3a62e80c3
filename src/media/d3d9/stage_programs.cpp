/*
 * Turns a 2D draw's setup into a list of texture stages, each of which works on the result of the
 * one before. The first stages produce the source colour, weighted by the blend texture if the
 * draw has one. The rule then tints it with the vertex colour, and may add a finishing stage. The
 * program also carries the factor that the stages read, so the two have to be set on the device
 * together.
 */
#include "media/d3d9/stage_programs.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace varur::d3d9 {
namespace {

constexpr DWORD kCurrent = D3DTA_CURRENT;
constexpr DWORD kTexel = D3DTA_TEXTURE;
constexpr DWORD kVertex = D3DTA_DIFFUSE;
// The factor's colour is always white; only its alpha carries a weight.
constexpr DWORD kFactor = D3DTA_TFACTOR;
// Vertices with a blend texture have an opaque white here.
constexpr DWORD kOne = D3DTA_SPECULAR;

constexpr StageOperation Select(DWORD argument) { return {D3DTOP_SELECTARG1, argument}; }
constexpr StageOperation Multiply(DWORD a, DWORD b) { return {D3DTOP_MODULATE, a, b}; }

// A rule tints the colour in one stage, and may need one more.
struct RuleStages {
  D3DTEXTUREOP tint = D3DTOP_MODULATE;
  // Or'ed into the argument being tinted; D3DTA_COMPLEMENT turns a value x into 1 - x.
  DWORD modifier = 0;
  // Works on colour; the stage's alpha keeps its default and passes through.
  std::optional<StageOperation> finish;
};

// Gives colour * alpha + white * (1 - alpha), with the current alpha: 0.5 at alpha 0.5 becomes
// 0.75.
constexpr StageOperation kFadeToWhite{D3DTOP_BLENDCURRENTALPHA, kCurrent, kFactor};
constexpr StageOperation kScaleByStrength = Multiply(kCurrent, kVertex | D3DTA_ALPHAREPLICATE);

// In the order of ColorRule.
constexpr RuleStages kRules[kColorRuleCount] = {{D3DTOP_MODULATE},
                                                {D3DTOP_MODULATE, 0, kFadeToWhite},
                                                {D3DTOP_MODULATE, D3DTA_COMPLEMENT},
                                                {D3DTOP_MODULATE4X},
                                                {D3DTOP_MODULATE, 0, kScaleByStrength},
                                                {D3DTOP_MODULATE, D3DTA_COMPLEMENT, kScaleByStrength},
                                                {D3DTOP_MODULATE4X, 0, kScaleByStrength}};

D3DTEXTUREOP MultiplyWithGain(int gain) {
  return gain == 4 ? D3DTOP_MODULATE4X : gain == 2 ? D3DTOP_MODULATE2X : D3DTOP_MODULATE;
}

// The stages that leave the weighted texel as the current colour.
StageProgram WeighByBlendTexture(const DrawSetup& setup, IDirect3DBaseTexture9* texture,
                                 IDirect3DBaseTexture9* blendTexture) {
  const auto drawn = [&](StageOperation color, StageOperation alpha) { return TextureStage{color, alpha, texture, 0}; };
  const auto blend = [&](StageOperation alpha) { return TextureStage{Select(kTexel), alpha, blendTexture, 1}; };
  const auto mix = [](DWORD other) { return StageOperation{D3DTOP_BLENDFACTORALPHA, kCurrent, other}; };
  // An opaque texture's alpha is not read; one takes its place.
  const DWORD texelAlpha = setup.opaqueTexture ? kOne : kTexel;
  const TextureStage weighted = drawn(Select(kTexel), Multiply(texelAlpha, kCurrent));
  const auto [gain, offset] = setup.weight;

  StageProgram program;
  switch (setup.source) {
    // The factor's alpha is the blend texture's share and the drawn texture gets the rest: an
    // offset of 64 mixes 64/255 of the first with 191/255 of the second.
    case PixelSource::kRatio: program = {blend(Select(kTexel)), drawn(mix(kTexel), mix(texelAlpha))}; break;
    case PixelSource::kWipe:
      // The offset shifts the blend texture's alpha, the gain steepens it, and the texel's alpha
      // is multiplied in last. With offset -128 and gain 4, an alpha of 160 becomes 32, then 128.
      program = {blend({offset < 0 ? D3DTOP_SUBTRACT : D3DTOP_ADD, kTexel, kFactor}),
                 {.alpha = {MultiplyWithGain(gain), kOne, kCurrent}},
                 weighted};
      break;
    default: program = {blend(Select(kTexel)), weighted};
  }
  // The sign is already in the choice of operation, so the size alone is stored: -128 gives
  // 0x80FFFFFF. It must fit in eight bits. The white below it is what kFadeToWhite blends towards.
  program.factor = static_cast<D3DCOLOR>(std::abs(offset)) << 24 | 0xFFFFFF;
  return program;
}

}  // namespace

StageProgram StageProgramFor(const DrawSetup& setup, IDirect3DBaseTexture9* texture,
                             IDirect3DBaseTexture9* blendTexture) {
  const RuleStages& rule = kRules[std::to_underlying(setup.rule)];
  const auto tint = [&](DWORD color, DWORD by) { return StageOperation{rule.tint, color | rule.modifier, by}; };

  StageProgram program;
  if (setup.source == PixelSource::kVertex) {
    // The factor is still all ones here, so the tint applies just the rule's own inversion or gain
    // to the vertex colour.
    program.Add({tint(kVertex, kFactor), Select(kVertex)});
  } else if (setup.source == PixelSource::kTexture) {
    program.Add({tint(kTexel, kVertex), setup.opaqueTexture ? Select(kVertex) : Multiply(kTexel, kVertex), texture});
  } else {
    program = WeighByBlendTexture(setup, texture, blendTexture);
    program.Add({tint(kCurrent, kVertex), Multiply(kCurrent, kVertex)});
  }
  if (rule.finish) program.Add({*rule.finish});
  return program;
}

}  // namespace varur::d3d9
