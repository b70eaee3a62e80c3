// YCbCr to RGB. Switches: CHROMA_PLANE and ALPHA_IN_RIGHT_HALF.
//
// `range` holds the level of black, and what stretches luma and chroma to the full range.
// `halves` holds half the width of each plane in texels; the selectors pick a plane's first byte.
#define CONSTANTS float4 range AT(c4); float4 halves AT(c5); float4 lumaSelector AT(c6); float4 chromaSelector AT(c7);
#include "media/graphics/filters/shaders/common.hlsl"

float3 SampleColor(float2 at, float2 chromaAt) {
#if CHROMA_PLANE
  float4 chroma = SampleSecondClamped(chromaAt);
  float3 yuv = float3(dot(SampleSource(at), lumaSelector), dot(chroma, chromaSelector), chroma.g);
#else
  float3 yuv = SampleSource(at).bgr;
#endif
  float y = (yuv.x - range.x) * range.y;
  float2 uv = (yuv.yz - 128 * LEVEL) * range.z;
  return saturate(y + uv.x * float3(0, -0.344, 1.772) + uv.y * float3(1.402, -0.714, 0));
}

PIXEL_SHADER(YuvToRgb) {
#if ALPHA_IN_RIGHT_HALF
  float alpha = SampleColor(at + float2(halves.x * sourceSize.x, 0), secondAt + float2(halves.y * secondSize.x, 0)).r;
#else
  float alpha = 1;
#endif
  return float4(SampleColor(at, secondAt), alpha);
}
