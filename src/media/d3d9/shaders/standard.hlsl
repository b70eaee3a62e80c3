// The pixel shaders of 2D drawing. Its vertices are already in pixels, so there is no vertex shader, and draws with a
// blend texture take the texture stages. With OPAQUE the texture's alpha is ignored.
#include "media/graphics/shaders/draw_2d.hlsl"

sampler2D drawSampler : register(s0);
sampler2D maskSampler : register(s1);
float4 colorOffset : register(c22);  // in y, z and w

#if SOURCE == SOURCE_VERTEX
float4 StandardPixel(float4 color : COLOR0) : COLOR {
  float4 texel = 1;
#else
float4 StandardPixel(float4 color : COLOR0, float2 uv : TEXCOORD0) : COLOR {
  float4 texel = tex2D(drawSampler, uv);
#endif
  return Shade2D(color, texel, float4(1, 1, 1, 1), OPAQUE, float2(1, 0), colorOffset.yzw);
}

float4 MaskPixel(float2 uv : TEXCOORD0, float2 maskUv : TEXCOORD1) : COLOR {
  clip(-tex2D(maskSampler, maskUv).aaaa);
  return tex2D(drawSampler, uv);
}
