// The copy pass. Its positions arrive in the device's own coordinates.
#include "media/d3d11/shaders/constants.hlsl"

// What a pixel shader of the pass receives.
struct Pixel {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
  float2 secondUv : TEXCOORD1;
};

// And with the caller's vertices. It begins like Pixel, register for register, which an array of eight would not.
struct Pixel8 {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
  float2 secondUv : TEXCOORD1;
  float2 moreUv[6] : TEXCOORD2;
};

Pixel CopyVertex(float2 position : POSITION0, float2 uv : TEXCOORD0, float2 secondUv : TEXCOORD1) {
  Pixel pixel = {float4(position, 0, 1), uv, secondUv};
  return pixel;
}

Pixel8 CopyVertex8(float2 position : POSITION0, float2 uv[8] : TEXCOORD0) {
  Pixel8 pixel = {float4(position, 0, 1), uv};
  return pixel;
}

Texture2D source : register(t0);
Texture2D second : register(t1);
SamplerState sourceSampler : register(s0);
SamplerState secondSampler : register(s1);

float4 CopyPixel(Pixel pixel) : SV_Target { return source.Sample(sourceSampler, pixel.uv); }

float4 FillPixel() : SV_Target { return factorColor; }

float4 MaskPixel(Pixel pixel) : SV_Target {
  float4 color = source.Sample(sourceSampler, pixel.uv);
  if (second.Sample(secondSampler, pixel.secondUv).r != 0) discard;
  return color;
}
