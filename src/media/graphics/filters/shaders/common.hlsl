// What every filter's pixel shader starts from, in shader models 2 to 4. Switches: SHADER_MODEL and PREMULTIPLIED.
//
// A source defines CONSTANTS before it includes this file: its own declarations, each placed with AT from c4 on.

#if SHADER_MODEL >= 4
#define AT(slot) : packoffset(slot)
Texture2D sourceTexture : register(t0);
Texture2D secondTexture : register(t1);
SamplerState sourceSampler : register(s0);
SamplerState secondSampler : register(s1);
float4 SampleSource(float2 at) { return sourceTexture.SampleLevel(sourceSampler, at, 0); }
float4 SampleSecond(float2 at) { return secondTexture.SampleLevel(secondSampler, at, 0); }
#define PIXEL_SHADER(name) \
  float4 name(float4 position : SV_Position, float2 at : TEXCOORD0, float2 secondAt : TEXCOORD1) : SV_Target
cbuffer Filter : register(b3) {
#else
#define AT(slot) : register(slot)
sampler2D sourceSampler : register(s0);
sampler2D secondSampler : register(s1);
float4 SampleSource(float2 at) { return tex2D(sourceSampler, at); }
float4 SampleSecond(float2 at) { return tex2D(secondSampler, at); }
// Two pairs would share a register in model 3, and the second is then not filled without a vertex shader.
#define PIXEL_SHADER(name)                                                   \
  float4 name##Body(float2 at, float2 secondAt);                             \
  float4 name(float4 at : TEXCOORD0, float4 secondAt : TEXCOORD1) : COLOR {  \
    return name##Body(at.xy, secondAt.xy);                                   \
  }                                                                          \
  float4 name##Body(float2 at, float2 secondAt)
#endif

// Bounds are the centres of the first and the last texel that may be read. A size is a texel's, then the texture's.
float4 sourceBounds AT(c0);
float4 sourceSize AT(c1);
float4 secondBounds AT(c2);
float4 secondSize AT(c3);
CONSTANTS

#if SHADER_MODEL >= 4
};
#endif

#define LEVEL (1.0 / 255)
#define PI 3.14159265
#define TINY 0.000001

// Beyond their bounds the pictures repeat their edges, whatever else the textures hold.
float4 SampleSourceClamped(float2 at) { return SampleSource(clamp(at, sourceBounds.xy, sourceBounds.zw)); }
float4 SampleSecondClamped(float2 at) { return SampleSecond(clamp(at, secondBounds.xy, secondBounds.zw)); }

float4 MultiplyAlpha(float4 color) { return float4(color.rgb * color.a, color.a); }

// Black where the alpha is 0.
float4 DivideAlpha(float4 color) {
  return float4(saturate(color.rgb * (color.a / (color.a * color.a + TINY * TINY))), color.a);
}

// From a pixel as it is stored to its straight colour, and back.
#if PREMULTIPLIED
#define Straight DivideAlpha
#define Stored MultiplyAlpha
#else
#define Straight(color) (color)
#define Stored(color) (color)
#endif
