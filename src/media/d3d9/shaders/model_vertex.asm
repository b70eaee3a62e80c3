// The vertex shader of models: GROUP 0 rigid, 1 four bones, 2 eight bones, each also for the outline of a toon
// material (OUTLINE). A vertex gets what the fixed-function pipeline would give it, so that the same texture stages
// colour the pixels on both paths: an ordinary material is lit as the device lights, a toon material as the processor
// lights it for devices without shaders, its hue in the colours and its brightness in coordinate sets 2 and 3.
//
// Registers (c): 0 (0, 1, 0, 0); 1 the ambient term; 2-5 the projection and 6-9 the view, by columns; 10 the fog
// (end / (end - start), -1 / (end - start), density, e); 11 and 12 the material's diffuse and specular; 13.x its power;
// 14 + 7i light i in view space: position, direction, diffuse, specular, ambient times the material's, (range
// squared, falloff, attenuation 0, attenuation 1), (attenuation 2, cosine of half the outer cone, 1 / (inner cosine -
// outer cosine)); 42.x the outline width; 43 the vertex's colours in place of the material's (x diffuse, y specular).
// Written by the model painter for each draw: 56 the weights of the ways to colour (lit, toon, shaded toon, unlit);
// 57 (the highlight of a lit material counts, the pixel shader takes a toon material's hues from the brightness
// volume, 0, into a shadow map); 58 the outline colour; 59 the fog by its kind
// (linear, exponential, squared); 60 + 7i for light i (on, directional, spot, the exponent of its cone); 82 + k the
// weights by which coordinate outputs 0-3 take the four sets (below); 88 and 89 the first two columns of the texture coordinates' transform; from 94 the matrices, three rows each, which the vertices'
// bone numbers count.
vs_2_0
def c61, 0, 1, 0.5, 0.00001
def c62, 1.44269504, 0.00000000001, 0.99609375, 0.00390625
defi i0, 4, 14, 7, 0

#include "shaders/model_inputs.asm"

// The vertex's matrix in r0-r2: its own, or its bones' weighed together.
#include "shaders/model_skinning.asm"

// r3 the point and r4 the normal in world space.
mov r5, v0
mov r5.w, c61.y
dp4 r3.x, r5, r0
dp4 r3.y, r5, r1
dp4 r3.z, r5, r2
mov r3.w, c61.y
dp3 r4.x, v1, r0
dp3 r4.y, v1, r1
dp3 r4.z, v1, r2
nrm r6.xyz, r4
mov r4.xyz, r6
#ifdef OUTLINE
mad r3.xyz, r4, c42.x, r3
#endif

// r5 the point in view space, and its place on the screen.
dp4 r5.x, r3, c6
dp4 r5.y, r3, c7
dp4 r5.z, r3, c8
mov r5.w, c61.y
dp4 r8.x, r5, c2
dp4 r8.y, r5, c3
dp4 r8.z, r5, c4
dp4 r8.w, r5, c5
mov oPos, r8

// What the fog leaves of the colour, by its kind; 1 without fog.
mad_sat r9.x, c10.y, r5.z, c10.x
mul r10.x, r5.z, c10.z
mul r10.y, r10.x, r10.x
mul r10.xy, r10, -c62.x
exp r9.y, r10.x
exp r9.z, r10.y
dp3 r10.x, c59, c61.y
add r10.x, c61.y, -r10.x
dp3 r9.w, r9, c59
add oFog, r9.w, r10.x

#ifdef OUTLINE
mov oD0.xyz, c58
mov oD0.w, c61.y
mov oD1, c61.x
mov oT0, c61.x
#else
// r4 the normal and r6 the way to the eye in view space.
dp3 r6.x, r4, c6
dp3 r6.y, r4, c7
dp3 r6.z, r4, c8
nrm r4.xyz, r6
nrm r6.xyz, -r5
// The sums over the lights: r0 the diffuse light by its angle (w the angles), r1 the lights' colours with their
// ambient (a shaded toon material's: their colours whole), r2 their ambient, r7 their highlights.
mov r0, c61.x
mov r1, c61.x
mov r2, c61.x
mov r7, c61.x
loop aL, i0
  // r10 towards the light, r11.x its distance squared, r11.y its distance.
  add r10.xyz, c0[aL], -r5
  dp3 r11.x, r10, r10
  rsq r11.z, r11.x
  mul r11.y, r11.x, r11.z
  mul r10.xyz, r10, r11.z
  add r9.xyz, -c1[aL], -r10
  mad r10.xyz, c46[aL].y, r9, r10
  // r9.x the attenuation: none for a directional light, and none beyond the range but for a toon material.
  mad r9.x, c5[aL].w, r11.y, c5[aL].z
  mad r9.x, c6[aL].x, r11.x, r9.x
  rcp r9.x, r9.x
  sge r9.y, c5[aL].x, r11.x
  max r9.y, r9.y, c56.y
  max r9.y, r9.y, c56.z
  mul r9.x, r9.x, r9.y
  add r9.y, c61.y, -r9.x
  mad r9.x, c46[aL].y, r9.y, r9.x
  // r9.y the spot's share: 1 for other lights.
  dp3 r9.y, r10, c1[aL]
  add r9.y, -r9.y, -c6[aL].y
  mul_sat r9.y, r9.y, c6[aL].z
  pow r9.z, r9.y, c46[aL].w
  add r9.z, r9.z, -c61.y
  mad r9.y, c46[aL].z, r9.z, c61.y
  // r9.x the strength, r9.y the diffuse share by the angle.
  mul r9.x, r9.x, r9.y
  mul r9.x, r9.x, c46[aL].x
  dp3 r9.y, r4, r10
  max r9.y, r9.y, c61.x
  mul r9.y, r9.y, r9.x
  mad r0.xyz, c2[aL], r9.y, r0
  add r0.w, r0.w, r9.y
  // A shaded toon material takes every light's colours whole; the angles go to its gradation.
  mul r11.xyz, c2[aL], r9.y
  mad r11.xyz, c4[aL], r9.x, r11
  mul r11.w, c56.z, c46[aL].x
  mad r11.w, -c56.z, r9.x, r11.w
  add r11.w, r11.w, r9.x
  mul r8.xyz, c2[aL], c46[aL].x
  add r8.xyz, r8, -r11
  mad r11.xyz, c56.z, r8, r11
  add r1.xyz, r1, r11
  mad r2.xyz, c4[aL], r11.w, r2
  // The highlight by the half way between the eye and the light.
  add r11.xyz, r6, r10
  nrm r8.xyz, r11
  dp3 r11.x, r4, r8
  max r11.x, r11.x, c62.y
  pow r11.y, r11.x, c13.x
  mul r11.y, r11.y, r9.x
  mad r7.xyz, c3[aL], r11.y, r7
endloop

// r10 and r11 the sources of the colours: the vertex's or the material's.
add r10, v2, -c11
mad r10, c43.x, r10, c11
add r11, v3, -c12
mad r11, c43.y, r11, c12

// r8 the diffuse colour: lit, toon by the hue of its light at full brightness, shaded toon, unlit.
add r9.xyz, c1, r2
mad_sat r8.xyz, r10, r0, r9
mul r8.xyz, r8, c56.x
mad_sat r9.xyz, r10, r1, r9
mad r8.xyz, r9, c56.z, r8
mad r8.xyz, r10, c56.w, r8
mov r3.xyz, r0
// r3.xyz at full brightness.
#define HUE_RECIPROCAL r9.x
#include "shaders/model_vertex_hue.asm"
#undef HUE_RECIPROCAL
mul r3.xyz, r10, r3
mad oD0.xyz, r3, c56.y, r8
mov oD0.w, r10.w

// The highlight: lit (where it counts), toon at full brightness, shaded toon.
mov r3.xyz, r7
#define HUE_RECIPROCAL r9.w
#include "shaders/model_vertex_hue.asm"
#undef HUE_RECIPROCAL
mul r3.xyz, r11, r3
mul_sat r8.xyz, r11, r7
mul r8.w, c56.x, c57.x
mul r9.yzw, r8.xxyz, r8.w
mad r9.yzw, r3.xxyz, c56.y, r9
mad oD1.xyz, r8, c56.z, r9.yzww
add r8.w, c56.y, c56.z
mul oD1.w, r11.w, r8.w

// The coordinate sets that the stages read: r9 the mesh's first through the transform, v5 its second, r3 a toon
// material's brightness, a shaded toon's angles or the depth for a shadow map, r8 the highlight's brightness or where
// the normal meets a shaded toon's sphere map. Stage k reads output k, which takes the sets by the weights in 82 + k.
add r3.xyz, c1, r1
max r3.x, r3.x, r3.y
max r3.x, r3.x, r3.z
add r3.y, r0.w, -r3.x
mad r3.x, c56.z, r3.y, r3.x
mov r3, r3.x
dp4 r8.x, r5, c4
dp4 r8.y, r5, c5
mov r8.zw, c61.xxxy
add r8, r8, -r3
mad r3, c57.w, r8, r3
max r9.x, r7.x, r7.y
max r9.x, r9.x, r7.z
mov r9, r9.x
mad r8.x, r4.x, c61.z, c61.z
mad r8.y, r4.y, -c61.z, c61.z
mov r8.zw, c61.y
add r8, r8, -r9
mad r8, c56.z, r8, r9
dp4 r9.x, v4, c88
dp4 r9.y, v4, c89
mov r9.zw, c61.y
mul r10, r9, c82.x
mad r10, v5, c82.y, r10
mad r10, r3, c82.z, r10
mad oT0, r8, c82.w, r10
mul r10, r9, c83.x
mad r10, v5, c83.y, r10
mad r10, r3, c83.z, r10
mad oT1, r8, c83.w, r10
mul r10, r9, c84.x
mad r10, v5, c84.y, r10
mad r10, r3, c84.z, r10
mad oT2, r8, c84.w, r10
mul r10, r9, c85.x
mad r10, v5, c85.y, r10
mad r10, r3, c85.z, r10
mad oT3, r8, c85.w, r10
// Outputs 4 and 5: where the diffuse light and the highlight lie in the brightness volume, whose texel i along each
// axis holds 2i.
max r9.xyz, r0, c61.x
min r9.xyz, r9, c61.y
mad oT4.xyz, r9, c62.z, c62.w
max r9.xyz, r7, c61.x
min r9.xyz, r9, c61.y
mad oT5.xyz, r9, c62.z, c62.w
#endif
