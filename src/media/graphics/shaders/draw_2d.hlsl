// The colour of a pixel of 2D drawing, for both back ends. Each includes this in a pixel shader of its own, which
// declares the textures and constants. Switches: SHADER_MODEL, SOURCE and RULE.
#include "media/graphics/shaders/color_rules.hlsl"

// As PixelSource in draw_setup.h.
#define SOURCE_VERTEX 0
#define SOURCE_TEXTURE 1
#define SOURCE_RATIO 2
#define SOURCE_WIPE 3
#define SOURCE_PLAIN_BLEND 4

// `opaque` is 1 to ignore the texel's alpha; `weight` is a BlendWeight's gain, and its offset / 255.
float4 Shade2D(float4 vertex, float4 texel, float4 blendTexel, float opaque, float2 weight, float3 offset) {
#if SOURCE == SOURCE_VERTEX
  return ApplyColorRule(float4(vertex.rgb, 1), float4(1, 1, 1, vertex.a), offset);
#else
  texel.a = lerp(texel.a, 1, opaque);
#if SOURCE == SOURCE_RATIO
  texel = lerp(texel, blendTexel, weight.y);
#elif SOURCE == SOURCE_WIPE
  texel.a *= saturate((blendTexel.a + weight.y) * weight.x);
#elif SOURCE == SOURCE_PLAIN_BLEND
  texel.a *= blendTexel.a;
#endif
  return ApplyColorRule(texel, vertex, offset);
#endif
}
