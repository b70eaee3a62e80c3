// Models and lit 3D vertices. The vertex shaders come in one per bone group (GROUP 0 rigid, 1 four bones, 2 eight) and
// one for lit vertices (GROUP 3), those of models also for vertices that carry a tangent and a binormal (BUMP), and
// each as the outline of a toon material (OUTLINE); everything else that a draw means, from the lights that are on to
// the material's kind, arrives as constants. Lighting is the fixed-function pipeline's: in view space, with
// attenuation, spot cones and a Blinn highlight, per vertex unless a normal map, shadow maps or more than three lights
// ask for it per pixel.
#ifdef GROUP
#define VERTEX_STAGE
#endif
#define ANY_COMPARISON 1
#define SHADER_MODEL 4
#include "media/d3d11/shaders/constants.hlsl"
#include "media/graphics/shaders/color_rules.hlsl"

struct Light {
  int4 type;  // in x
  float4 position;   // view space; w is the range squared
  float4 direction;  // view space; w is the spot's falloff
  float4 diffuse;    // w is the cosine of half the outer cone
  float4 specular;   // w is 1 / (inner cosine - outer cosine)
  float4 ambient;    // times the material's
  float4 attenuation;
};

cbuffer Common : register(b0) {
  Light lights[6];
  float4 materialDiffuse;
  float4 materialSpecular;
  float4 materialEmissive;
  float4 powerAndGlobalAmbient;
  float4 fog;
  float4 fogColor;
};

// Written by the model painter for each draw.
cbuffer ModelParams : register(b4) {
  int4 lightTypes[2];  // of slots 0-5; 0 where the light is off
  int4 modes;          // lighting (0 off, 1 per vertex, 2 per pixel), material kind (0 plain, 1 toon, 2 shaded toon),
                       // outline pass, textured
  float4 ambientTerm;  // global ambient times the material's ambient, plus emissive
  float4 outline;      // x: width in world units
  float4 outlineColor;
  int4 fogMode;  // 0 off, 1 exponential, 2 exponential squared, 3 linear
  int4 layers;   // the second diffuse layer's blend plus 1 (0 none), a specular map, a sphere map (1 added, 2 multiplied)
  int4 surface;  // a normal map, shadow maps in use, drawing into a shadow map, the blend mode's colour rule
  int4 toon;     // the diffuse gradation multiplies, the specular one adds (else each counts by its alpha); the
                 // brightness volume is bound; the gradations that hold an image (1 diffuse, 2 specular)
};

struct Pixel {
  float4 position : SV_Position;
  float4 diffuse : COLOR0;
  float4 specular : COLOR1;
  float2 uv : TEXCOORD0;
  float2 toon : TEXCOORD1;  // the gradations' coordinates
  float fog : TEXCOORD2;    // the share of the colour that the fog leaves
  float2 uv1 : TEXCOORD3;
  float2 sphere : TEXCOORD4;  // where the normal in view space meets the sphere map
  float3 viewPosition : TEXCOORD5;  // for lighting by the pixel
  float3 viewNormal : TEXCOORD6;
  float3 viewTangent : TEXCOORD7;  // with a normal map
  float3 viewBinormal : TEXCOORD8;
  float4 shadowCoord0 : TEXCOORD9;  // in each shadow map's clip space
  float4 shadowCoord1 : TEXCOORD10;
  float4 shadowCoord2 : TEXCOORD11;
  // A toon material's diffuse light and highlight, where the vertices are lit, whose hues the brightness volume gives.
  float3 toonLight : TEXCOORD12;
  float3 toonHighlight : TEXCOORD13;
};

// What the lights give a point of a surface, before the material's colours.
struct Lighting {
  float3 diffuse;  // each light's diffuse colour by its angle
  float3 total;    // with the lights' ambient, or for a shaded toon material the lights' colours whole
  float3 ambient;
  float3 highlight;
  float factor;  // the angles summed, for a shaded toon material's gradation
};

// `visibility` is what the shadow maps leave of each of the first three lights.
Lighting LightAt(float3 viewPosition, float3 n, int kind, float3 visibility) {
  Lighting sum = (Lighting)0;
  float3 eye = normalize(-viewPosition);
  int types[6] = {lightTypes[0].x, lightTypes[0].y, lightTypes[0].z, lightTypes[0].w, lightTypes[1].x, lightTypes[1].y};
  float shownBy[6] = {visibility.x, visibility.y, visibility.z, 1, 1, 1};
  [unroll] for (int i = 0; i < 6; ++i) {
    int type = types[i];
    Light light = lights[i];
    float3 toLight = -light.direction.xyz;
    float strength = type == 0 ? 0 : 1;  // attenuation and spot together
    if (type == 1 || type == 2) {
      float3 offset = light.position.xyz - viewPosition;
      float distanceSquared = dot(offset, offset);
      float distance = sqrt(distanceSquared);
      toLight = offset / max(distance, 1e-11);
      strength = distanceSquared > light.position.w
                     ? 0
                     : 1 / (light.attenuation.x + light.attenuation.y * distance + light.attenuation.z * distanceSquared);
      float rho = dot(-toLight, light.direction.xyz);
      float spot = saturate((rho - light.diffuse.w) * light.specular.w);
      if (type == 2) strength *= spot > 0 ? pow(spot, max(light.direction.w, 1e-11)) : 0;
    }
    float shown = shownBy[i];
    float lit = max(0, dot(n, toLight)) * shown;
    sum.diffuse += light.diffuse.rgb * lit * strength;
    sum.ambient += light.ambient.rgb * strength;
    sum.total += kind == 2 ? light.diffuse.rgb * (type == 0 ? 0 : 1) : (light.diffuse.rgb * lit + light.ambient.rgb) * strength;
    sum.factor += lit * strength;
    float turned = max(0, dot(n, normalize(eye + toLight)));
    sum.highlight += light.specular.rgb * pow(turned, powerAndGlobalAmbient.x) * strength * shown;
  }
  return sum;
}

// A plain material's colours under the lights.
void LightPlain(inout Pixel pixel, Lighting sum, float4 diffuseSource, float4 specularSource) {
  pixel.diffuse = float4(saturate(ambientTerm.rgb + sum.ambient + diffuseSource.rgb * sum.diffuse), diffuseSource.a);
  pixel.specular = float4(saturate(specularSource.rgb * sum.highlight), 0);
}

float MaxOf(float3 c) { return max(c.r, max(c.g, c.b)); }

#ifndef VERTEX_STAGE
// Texel (x, y, z) holds the colour of blue 2x, green 2y and red 2z at full brightness.
Texture3D maxBrightness : register(t6);
SamplerState maxBrightnessSampler : register(s6);
float3 MaxBrightnessAt(float3 c) {
  return maxBrightness.SampleLevel(maxBrightnessSampler, (saturate(c.bgr) * 127.5 + 0.5) / 128, 0).rgb;
}
#endif

// Where the vertices are lit, the pixels look the hue up in the brightness volume, between the lights that the
// vertices hand them.
float3 FullBrightness(float3 c) {
#ifdef VERTEX_STAGE
  if (toon.z != 0) return float3(1, 1, 1);
#else
  if (toon.z != 0) return MaxBrightnessAt(c);
#endif
  float largest = MaxOf(c);
  float smallest = min(c.r, min(c.g, c.b));
  if (c.r + c.g + c.b < 1e-5 || largest - smallest < 1e-5) return float3(1, 1, 1);
  return c / largest;
}

// The colours of a point under the lights, by the material's kind. The highlight counts only with `specularOn`.
void Shade(inout Pixel pixel, float3 viewPosition, float3 n, float4 diffuseSource, float4 specularSource,
           bool specularOn, float3 visibility) {
  Lighting sum = LightAt(viewPosition, n, modes.y, visibility);
  if (!specularOn) sum.highlight = 0;
  if (modes.y == 1) {
    // The hue of the light, at full brightness; the gradations give the brightness.
    pixel.diffuse = float4(diffuseSource.rgb * FullBrightness(sum.diffuse), diffuseSource.a);
    pixel.specular = float4(specularSource.rgb * FullBrightness(sum.highlight), 0);
    pixel.toon = float2(MaxOf(ambientTerm.rgb + sum.total), MaxOf(sum.highlight));
    pixel.toonLight = saturate(sum.diffuse);
    pixel.toonHighlight = saturate(sum.highlight);
  } else if (modes.y == 2) {
    pixel.diffuse = float4(saturate(diffuseSource.rgb * sum.total + ambientTerm.rgb + sum.ambient), diffuseSource.a);
    pixel.specular = float4(saturate(specularSource.rgb * sum.highlight), 0);
    pixel.toon = float2(sum.factor, 0);
    pixel.sphere = float2(n.x * 0.5 + 0.5, 0.5 - n.y * 0.5);
  } else {
    LightPlain(pixel, sum, diffuseSource, specularSource);
  }
}

#ifdef VERTEX_STAGE

struct Vertex {
  float3 position : POSITION0;
  float3 normal : NORMAL0;
  float4 diffuse : COLOR0;
  float4 specular : COLOR1;
  float2 uv : TEXCOORD0;
  float2 uv1 : TEXCOORD1;
#ifdef BUMP
  float3 tangent : TANGENT0;
  float3 binormal : BINORMAL0;
#endif
#if GROUP >= 1 && GROUP <= 2
  uint4 bones : BLENDINDICES0;
  float4 weights : BLENDWEIGHT0;
#endif
#if GROUP == 2
  uint4 bones1 : BLENDINDICES1;
  float4 weights1 : BLENDWEIGHT1;
#endif
};

cbuffer ShadowTex : register(b2) {
  float4 shadowMapColumns[12];  // four for each shadow map, of its view and projection together
  float4 textureCoord[2];  // the first two columns of the coordinates' transform
};

// Three rows a matrix, each a column of the transform; a bone number is that of its first row.
cbuffer ModelMatrices : register(b3) {
  float4 boneRows[162];  // 54 matrices
};

struct Rows {
  float4 r0, r1, r2;
};

void AddBone(inout Rows sum, uint bone, float weight) {
  sum.r0 += weight * boneRows[bone];
  sum.r1 += weight * boneRows[bone + 1];
  sum.r2 += weight * boneRows[bone + 2];
}

float3 ApplyRows(Rows m, float4 p) { return float3(dot(p, m.r0), dot(p, m.r1), dot(p, m.r2)); }

// Into the clip space of the shadow map whose matrix starts at `first`.
float4 ToShadowMap(float4 p, int first) {
  return float4(dot(p, shadowMapColumns[first]), dot(p, shadowMapColumns[first + 1]),
                dot(p, shadowMapColumns[first + 2]), dot(p, shadowMapColumns[first + 3]));
}

float3 ToView(float3 direction) {
  return float3(dot(float4(direction, 0), viewMatrix[0]), dot(float4(direction, 0), viewMatrix[1]),
                dot(float4(direction, 0), viewMatrix[2]));
}

Pixel ModelVertex(Vertex vertex) {
  Rows world;
#if GROUP == 0 || GROUP == 3
  world.r0 = worldMatrix[0];
  world.r1 = worldMatrix[1];
  world.r2 = worldMatrix[2];
#else
  world.r0 = 0;
  world.r1 = 0;
  world.r2 = 0;
  [unroll] for (int k = 0; k < 4; ++k) {
    AddBone(world, vertex.bones[k], vertex.weights[k]);
  }
#if GROUP == 2
  [unroll] for (int j = 0; j < 4; ++j) {
    AddBone(world, vertex.bones1[j], vertex.weights1[j]);
  }
#endif
#endif

  float3 worldPosition = ApplyRows(world, float4(vertex.position, 1));
  float3 worldNormal = normalize(ApplyRows(world, float4(vertex.normal, 0)));
#ifdef OUTLINE
  worldPosition += worldNormal * outline.x;
#endif
  float4 viewPosition = float4(dot(float4(worldPosition, 1), viewMatrix[0]), dot(float4(worldPosition, 1), viewMatrix[1]),
                               dot(float4(worldPosition, 1), viewMatrix[2]), 1);
  float3 n = normalize(ToView(worldNormal));

  Pixel pixel = (Pixel)0;
  if (surface.y != 0) {
    float4 p = float4(worldPosition, 1);
    pixel.shadowCoord0 = ToShadowMap(p, 0);
    pixel.shadowCoord1 = ToShadowMap(p, 4);
    pixel.shadowCoord2 = ToShadowMap(p, 8);
  }
  float depth = viewPosition.z;
  pixel.fog = fogMode.x == 3   ? saturate(fog.x + fog.y * depth)
              : fogMode.x == 1 ? saturate(pow(fog.w, -depth * fog.z))
              : fogMode.x == 2 ? saturate(pow(fog.w, -(depth * fog.z) * (depth * fog.z)))
                               : 1;
  pixel.position = float4(dot(viewPosition, projectionMatrix[0]), dot(viewPosition, projectionMatrix[1]),
                          dot(viewPosition, projectionMatrix[2]), dot(viewPosition, projectionMatrix[3]));
  pixel.uv = float2(dot(float4(vertex.uv, 1, 1), textureCoord[0]), dot(float4(vertex.uv, 1, 1), textureCoord[1]));
  pixel.uv1 = vertex.uv1;
#ifdef OUTLINE
  pixel.diffuse = float4(outlineColor.rgb, 1);
  return pixel;
#else
  float4 diffuseSource = vertexFlags.x != 0 ? vertex.diffuse : materialDiffuse;
  float4 specularSource = vertexFlags.y != 0 ? vertex.specular : materialSpecular;
  // Unlit, a toon material is still shaded: no light reaches it, and its gradation reads its ambient term.
  if (modes.x == 0 && modes.y == 0) {
    pixel.diffuse = diffuseSource;
    return pixel;
  }

  if (modes.x == 2) {
    // Lit by the pixel: it gets the colours to light, whether the highlight counts, and where it lies.
    pixel.diffuse = diffuseSource;
    pixel.specular = float4(specularSource.rgb, vertexFlags.z);
    pixel.viewPosition = viewPosition.xyz;
    pixel.viewNormal = n;
#ifdef BUMP
    pixel.viewTangent = ToView(normalize(ApplyRows(world, float4(vertex.tangent, 0))));
    pixel.viewBinormal = ToView(normalize(ApplyRows(world, float4(vertex.binormal, 0))));
#endif
    return pixel;
  }

  Shade(pixel, viewPosition.xyz, n, diffuseSource, specularSource, vertexFlags.z != 0, float3(1, 1, 1));
  return pixel;
#endif
}

#else

Texture2D diffuseTexture : register(t0);
Texture2D specularMap : register(t2);
Texture2D secondLayer : register(t7);
SamplerState specularSampler : register(s2);
SamplerState secondSampler : register(s7);
Texture2D toonDiffuse : register(t3);
Texture2D toonSpecular : register(t4);
Texture2D sphereMap : register(t5);
SamplerState sphereSampler : register(s5);
SamplerState diffuseSampler : register(s0);
SamplerState toonDiffuseSampler : register(s3);
SamplerState toonSpecularSampler : register(s4);
Texture2D normalMap : register(t1);
SamplerState normalSampler : register(s1);
// Each holds the depth, as its camera's projection gives it, of what lies nearest along each of its texels.
Texture2D shadowMap0 : register(t8);
Texture2D shadowMap1 : register(t9);
Texture2D shadowMap2 : register(t10);
SamplerState shadowSampler0 : register(s8);
SamplerState shadowSampler1 : register(s9);
SamplerState shadowSampler2 : register(s10);

cbuffer PixelShadow : register(b2) {
  // For each shadow map two: x the depth that a point may lie behind what the map holds and still be lit, y the
  // depth over which the shadow then fades in; z, w and the next x whether it shadows each of the first three lights.
  float4 shadowParams[6];
};

// How much of the light that a shadow map's camera sees reaches a point.
float Visibility(Texture2D map, SamplerState mapSampler, float4 coord, float4 params) {
  if (coord.w <= 0) return 1;
  float3 p = coord.xyz / coord.w;
  float2 uv = float2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  if (any(uv < 0) || any(uv > 1) || p.z > 1) return 1;
  float nearest = map.SampleLevel(mapSampler, uv, 0).r;
  return 1 - saturate((p.z - params.x - nearest) / max(params.y, 1e-6));
}

// What the shadow maps leave of each of the first three lights.
float3 LightVisibility(Pixel pixel) {
  if (surface.y == 0) return float3(1, 1, 1);
  float3 one = float3(1, 1, 1);
  float3 visibility = lerp(one, Visibility(shadowMap0, shadowSampler0, pixel.shadowCoord0, shadowParams[0]).xxx,
                           float3(shadowParams[0].zw, shadowParams[1].x) != 0);
  visibility *= lerp(one, Visibility(shadowMap1, shadowSampler1, pixel.shadowCoord1, shadowParams[2]).xxx,
                     float3(shadowParams[2].zw, shadowParams[3].x) != 0);
  visibility *= lerp(one, Visibility(shadowMap2, shadowSampler2, pixel.shadowCoord2, shadowParams[4]).xxx,
                     float3(shadowParams[4].zw, shadowParams[5].x) != 0);
  return visibility;
}

// The normal that a normal map gives in place of the interpolated one: its texel's red, green and blue run from -1
// to 1 along the tangent, the binormal and the normal.
float3 SurfaceNormal(Pixel pixel) {
  float3 n = normalize(pixel.viewNormal);
  if (surface.x == 0) return n;
  float3 t = normalMap.Sample(normalSampler, pixel.uv).rgb * 2 - 1;
  return normalize(t.x * pixel.viewTangent + t.y * pixel.viewBinormal + t.z * n);
}

// The second diffuse layer over the first, by its blend: alpha, added, multiplied, multiplied twice. The alpha stays
// the first layer's.
float4 AddLayer(float4 texel, float4 layer, int blend) {
  if (blend == 1) return float4(lerp(texel.rgb, layer.rgb, layer.a), texel.a);
  if (blend == 2) return float4(saturate(texel.rgb + layer.rgb), texel.a);
  if (blend == 3) return float4(texel.rgb * layer.rgb, texel.a);
  if (blend == 4) return float4(saturate(texel.rgb * layer.rgb * 2), texel.a);
  return texel;
}

// What the diffuse gradation makes of the hue at a brightness: it multiplies, or it counts by its alpha. One whose
// image is gone leaves the hue as it is.
float3 DiffuseShade(float brightness) {
  float4 shade = toonDiffuse.Sample(toonDiffuseSampler, float2(brightness, 0.5));
  if ((toon.w & 1) == 0) return float3(1, 1, 1);
  return toon.x != 0 ? shade.rgb : lerp(float3(1, 1, 1), shade.rgb, shade.a);
}

float4 ModelPixel(Pixel pixel) : SV_Target {
  float4 texel = modes.w != 0 ? diffuseTexture.Sample(diffuseSampler, pixel.uv) : float4(1, 1, 1, 1);
  if (surface.z != 0) {
    // Into a shadow map goes the depth of what is not cut away.
    TestAlpha(texel.a * pixel.diffuse.a, alphaReference, alphaComparison);
    return float4(pixel.position.z, 0, 0, 1);
  }
  if (modes.x == 2 && modes.z == 0) {
    Shade(pixel, pixel.viewPosition, SurfaceNormal(pixel), pixel.diffuse, float4(pixel.specular.rgb, 0),
          pixel.specular.a != 0, LightVisibility(pixel));
  } else if (modes.y == 1 && modes.z == 0 && toon.z != 0) {
    pixel.diffuse.rgb *= MaxBrightnessAt(pixel.toonLight);
    pixel.specular.rgb *= MaxBrightnessAt(pixel.toonHighlight);
  }
  if (layers.x != 0) texel = AddLayer(texel, secondLayer.Sample(secondSampler, pixel.uv1), layers.x);
  if (layers.y != 0) pixel.specular.rgb *= specularMap.Sample(specularSampler, pixel.uv).rgb;
  float4 color;
  if (modes.z != 0) {
    color = float4(pixel.diffuse.rgb, 1);
  } else if (modes.y == 1) {
    float3 shade = DiffuseShade(pixel.toon.x);
    // A specular gradation whose image is gone adds no highlight.
    float4 shine = toonSpecular.Sample(toonSpecularSampler, float2(pixel.toon.y, 0.5));
    float3 shining = (toon.w & 2) == 0 ? 0 : toon.y != 0 ? shine.rgb : shine.rgb * shine.a;
    color = float4(texel.rgb * pixel.diffuse.rgb * shade + pixel.specular.rgb * shining, texel.a * pixel.diffuse.a);
  } else if (modes.y == 2) {
    float3 shade = DiffuseShade(pixel.toon.x);
    float3 base = texel.rgb * pixel.diffuse.rgb;
    if (layers.z != 0) {
      float3 reflected = sphereMap.Sample(sphereSampler, pixel.sphere).rgb;
      base = layers.z == 1 ? saturate(base + reflected) : base * reflected;
    }
    color = float4(base * shade + pixel.specular.rgb, texel.a * pixel.diffuse.a);
  } else {
    color = float4(texel.rgb * pixel.diffuse.rgb + pixel.specular.rgb, texel.a * pixel.diffuse.a);
  }
  // The arithmetic of the blend mode, as ColorRule numbers it; a multiplication reads no alpha, so it fades its colour
  // towards white instead.
  int rule = surface.w;
  if (rule == RULE_INVERT || rule == RULE_PREMULTIPLIED_INVERT) color.rgb = 1 - saturate(color.rgb);
  if (rule == RULE_TIMES_4 || rule == RULE_PREMULTIPLIED_TIMES_4) color.rgb *= 4;
  color = saturate(float4(color.rgb + colorOffset.rgb, color.a * factorColor.a));
  if (rule == RULE_FADE_TO_WHITE) color.rgb = lerp(float3(1, 1, 1), color.rgb, color.a);
  color.rgb = lerp(fogColor.rgb, color.rgb, pixel.fog);
  TestAlpha(color.a, alphaReference, alphaComparison);
  if (rule >= RULE_PREMULTIPLIED) color.rgb *= factorColor.a;  // the images hold theirs already
  return color;
}

#endif
