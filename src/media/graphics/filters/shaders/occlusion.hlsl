// Ambient occlusion in three passes, for shader model 4. The second texture is the scene's depth, and last its colour.
#define CONSTANTS float4 settings AT(c4); float4 unproject[4] AT(c5); float4 project[4] AT(c9);
#include "media/graphics/filters/shaders/common.hlsl"

Texture2D noiseTexture : register(t2);
SamplerState noiseSampler : register(s2);
#define NOISE_SIDE 4
#define KERNEL_SIZE 64

float3 Transform(float3 position, float4 columns[4]) {
  float4 p = float4(position, 1);
  return float3(dot(p, columns[0]), dot(p, columns[1]), dot(p, columns[2])) / dot(p, columns[3]);
}

// The scene's middle, and the way from there to its top-right corner, in texture coordinates.
float2 SceneCenter() { return (secondBounds.xy + secondBounds.zw) / 2; }
float2 SceneReach() { return (secondBounds.zw - secondBounds.xy + secondSize.xy) * float2(0.5, -0.5); }

// The point of view space that the scene shows there.
float3 SurfaceAt(float2 at) {
  return Transform(float3((at - SceneCenter()) / SceneReach(), SampleSecondClamped(at).r), unproject);
}

// Points in the half ball around +z, most of them near its centre. Their directions follow two irrational steps, which
// spreads them evenly at every distance.
float3 KernelPoint(float index, float turn) {
  float up = 1 - frac(index * 1.41421356);
  float angle = 2 * PI * frac(index * 1.61803399) + turn;
  float3 direction = float3(float2(cos(angle), sin(angle)) * sqrt(1 - up * up), up);
  return direction * lerp(0.1, 1, index * index / (KERNEL_SIZE * KERNEL_SIZE));
}

// `settings`: the radius, the least and the greatest distance of an occluder, and the strength.
PIXEL_SHADER(Occlude) {
  float3 origin = SurfaceAt(secondAt);
  float3 normal = normalize(SampleSource(at).xyz * 2 - 1);
  float3 tangent = normalize(cross(normal, abs(normal.x) < 0.5 ? float3(1, 0, 0) : float3(0, 1, 0)));
  float3x3 basis = {tangent, cross(normal, tangent), normal};
  float turn = noiseTexture.SampleLevel(noiseSampler, position.xy / NOISE_SIDE, 0).r * PI;

  float hidden = 0;
  [loop] for (int i = 0; i < KERNEL_SIZE; ++i) {
    float3 probe = origin + mul(KernelPoint(i, turn), basis) * settings.x;
    float distance = probe.z - SurfaceAt(SceneCenter() + Transform(probe, project).xy * SceneReach()).z;
    hidden += distance > settings.y && distance < settings.z ? 1 : 0;
  }
  return saturate(hidden / KERNEL_SIZE * settings.w);
}

// Averages the noise's pattern away. `settings`: by what share of a pixel's depth a neighbour's may differ.
PIXEL_SHADER(Smooth) {
  float depth = SurfaceAt(secondAt).z;
  float2 sum = 0;
  [loop] for (int i = 0; i < NOISE_SIDE * NOISE_SIDE; ++i) {
    float2 offset = float2(i % NOISE_SIDE, i / NOISE_SIDE) - NOISE_SIDE / 2;
    float weight = abs(SurfaceAt(secondAt + offset * secondSize.xy).z - depth) <= settings.x * abs(depth) ? 1 : 0;
    sum += float2(SampleSourceClamped(at + offset * sourceSize.xy).r, 1) * weight;
  }
  return sum.x / sum.y;
}

// `settings`: the tint, and how much of it full occlusion takes on.
PIXEL_SHADER(Tint) {
  float4 scene = SampleSecond(secondAt);
  return float4(lerp(scene.rgb, settings.rgb, SampleSource(at).r * settings.w), scene.a);
}
