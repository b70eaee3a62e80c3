// The blends. Switch: RULE, the name of one of the functions below. `s` is the source's colour, `b` the blend graph's.
#define CONSTANTS float4 ratio AT(c4);
#include "media/graphics/filters/shaders/common.hlsl"

float4 Mix(float4 s, float4 b, float3 full) { return float4(lerp(s.rgb, saturate(full), b.a * ratio.x), s.a); }

float3 MultiplyOrScreen(float3 chooser, float3 s, float3 b) {
  return chooser < 0.5 ? 2 * s * b : 1 - 2 * (1 - s) * (1 - b);
}

float4 Normal(float4 s, float4 b) { return Mix(s, b, b.rgb); }
float4 Multiple(float4 s, float4 b) { return Mix(s, b, s.rgb * b.rgb); }
float4 Difference(float4 s, float4 b) { return Mix(s, b, s.rgb - b.rgb); }
float4 Add(float4 s, float4 b) { return Mix(s, b, s.rgb + b.rgb); }
float4 Screen(float4 s, float4 b) { return Mix(s, b, s.rgb + b.rgb - s.rgb * b.rgb); }
float4 Overlay(float4 s, float4 b) { return Mix(s, b, MultiplyOrScreen(s.rgb, s.rgb, b.rgb)); }
float4 Dodge(float4 s, float4 b) { return Mix(s, b, max(s.rgb, TINY) / max(1 - b.rgb, TINY)); }
float4 Burn(float4 s, float4 b) { return Mix(s, b, 1 - (1 - s.rgb) / (b.rgb + LEVEL)); }
float4 Darken(float4 s, float4 b) { return Mix(s, b, min(s.rgb, b.rgb)); }
float4 Lighten(float4 s, float4 b) { return Mix(s, b, max(s.rgb, b.rgb)); }
float4 HardLight(float4 s, float4 b) { return Mix(s, b, MultiplyOrScreen(b.rgb, s.rgb, b.rgb)); }
float4 Exclusion(float4 s, float4 b) { return Mix(s, b, s.rgb + b.rgb - 2 * s.rgb * b.rgb); }

float4 SoftLight(float4 s, float4 b) {
  float3 exponent = b.rgb < 0.5 ? 2 * (1 - b.rgb) : 0.5 / max(b.rgb, 0.5);
  return Mix(s, b, pow(max(s.rgb, TINY), exponent));
}

// Lays the blend pixel over the source. `hides` is 1 if it covers the source's colour, and 0 if it adds to it.
float4 Over(float4 s, float4 b, float hides) {
  float cover = b.a * ratio.x;
  return DivideAlpha(float4(s.rgb * s.a * (1 - cover * hides) + b.rgb * cover, s.a * (1 - cover) + cover));
}

float4 Normal_AlphaCh(float4 s, float4 b) { return Over(s, b, 1); }
float4 Add_AlphaCh(float4 s, float4 b) { return Over(s, b, 0); }
float4 Multiple_AOnly(float4 s, float4 b) { return float4(s.rgb, lerp(s.a, s.a * b.a, ratio.x)); }

PIXEL_SHADER(Blend) { return Stored(RULE(Straight(SampleSource(at)), Straight(SampleSecondClamped(secondAt)))); }
