// The shaders of unlit drawing: with TYPE, the vertex shader of that VertexType; without, a pixel shader of 2D drawing.
#ifdef TYPE
#define VERTEX_STAGE
#endif
#include "media/d3d11/shaders/constants.hlsl"

struct Pixel {
  float4 position : SV_Position;
  float4 color : COLOR0;
  float2 uv : TEXCOORD0;
  float2 blendUv : TEXCOORD1;
};

#ifdef VERTEX_STAGE

struct Vertex {
  float4 position : POSITION0;
  float4 color : COLOR0;
#if TYPE == 2
  float2 blendUv : TEXCOORD0;
  float2 uv : TEXCOORD1;
#elif TYPE != 0 && TYPE != 3
  float2 uv : TEXCOORD0;
#endif
};

float4 Apply(float4 p, float4 columns[3]) { return float4(dot(p, columns[0]), dot(p, columns[1]), dot(p, columns[2]), 1); }

Pixel StandardVertex(Vertex vertex) {
#if TYPE <= 2
  // Pixels of the target, and the reciprocal of a w for perspective in the textures.
  float4 p = float4(vertex.position.xyz, 1) / vertex.position.w;
#else
  float4 p = Apply(Apply(vertex.position, worldMatrix), viewMatrix);
#endif

  Pixel pixel = (Pixel)0;
  pixel.position = float4(dot(p, projectionMatrix[0]), dot(p, projectionMatrix[1]), dot(p, projectionMatrix[2]),
                          dot(p, projectionMatrix[3]));
  pixel.color = vertex.color;
#if TYPE != 0 && TYPE != 3
  pixel.uv = vertex.uv;
#endif
#if TYPE == 2
  pixel.blendUv = vertex.blendUv;
#endif
  return pixel;
}

#else

#include "media/graphics/shaders/draw_2d.hlsl"

Texture2D drawTexture : register(t0);
Texture2D blendTexture : register(t1);
SamplerState drawSampler : register(s0);
SamplerState blendSampler : register(s1);

float4 StandardPixel(Pixel pixel) : SV_Target {
  float4 texel = 1;
  float4 blendTexel = 1;
#if SOURCE >= SOURCE_TEXTURE
  texel = drawTexture.Sample(drawSampler, pixel.uv);
#endif
#if SOURCE > SOURCE_TEXTURE
  blendTexel = blendTexture.Sample(blendSampler, pixel.blendUv);
#endif
  float4 color = Shade2D(pixel.color, texel, blendTexel, OPAQUE_TEXTURE, factorColor.zw, colorOffset.rgb);
  TestAlpha(color.a, alphaReference, alphaComparison);
  return color;
}

#endif
