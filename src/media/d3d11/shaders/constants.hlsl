// The constant buffers of constants.h that 2D drawing reads. A matrix is stored as its columns.

#ifdef VERTEX_STAGE
cbuffer Transform : register(b1) {
  float4 drawAreaMatrix[4];
  float4 projectionMatrix[4];
  float4 viewMatrix[3];
  float4 worldMatrix[3];
  float4 vertexParam;
  float4 vertexFlags;  // use the vertex's diffuse, use its specular, specular on
};
#else
cbuffer PixelBase : register(b1) {
  float4 factorColor;
  float multiplyAlphaColor;
  float alphaReference;
  float2 unused1;
  int alphaComparison;
  int3 unused2;
  float3 drawFlags;  // for user shaders; the library leaves them at 0
  float drawFlag;
  float4 colorOffset;
};
#endif
