// The pixel shaders of models lit by the pixel, after model_lit_vertex.asm: KIND 0 for the plain kinds, 1 the toon
// material, 2 the shaded toon material. Lighting is the fixed-function pipeline's, in view space, with each pixel's
// normal turned by a normal map and each of the first three lights dimmed by the shadow maps; the rest is what
// model_pixel.asm does. Written in assembly: the compiler here makes several times too many temporaries of the same
// program in HLSL.
//
// Inputs: v0 the diffuse colour to light, v1 the specular one (w: the highlight counts), v2 the mesh's first and
// second coordinate sets, v3 the point in view space (w: what the fog leaves), v4 the normal, v5 the tangent, v6 the
// binormal, v7-v9 the point in each shadow map's clip space. Textures: s0 diffuse, s1 normal map, s2 specular map, s3
// and s4 the toon gradations, s5 the sphere map, s6 the brightness volume, s7 the second layer, s8-s10 the shadow maps.
// Registers (c): 1 the ambient term; 4.x the material's power; 8 the fog colour; 18-21 for each shadow map five values
// (the depth a point may lie behind it, the depth over which its shadow fades in, whether it shadows each of the first
// three lights); 23-28 as model_pixel.asm has them; 30.x whether a normal map turns the normals, 30.y whether shadow
// maps are in use; from 32 seven for each light i: position, direction, diffuse, specular, ambient times the
// material's, (range squared, falloff, attenuation 0, attenuation 1), (attenuation 2, outer cosine, 1 / (inner cosine -
// outer cosine)); 74 + 7i (on, has a position, is a spot) and 75 + 7i which of the shadow maps' three lights it is.
ps_3_0
def c31, 1, 0, 0.5, 2
def c116, 0.00000000001, 0.00001, 0.000001, 3
def c117, 0.99609375, 0.00390625, 0, 0

dcl_color0 v0
dcl_color1 v1
dcl_texcoord0 v2
dcl_texcoord1 v3
dcl_texcoord2 v4.xyz
dcl_texcoord3 v5.xyz
dcl_texcoord4 v6.xyz
dcl_texcoord5 v7
dcl_texcoord6 v8
dcl_texcoord7 v9
dcl_2d s0
dcl_2d s1
dcl_2d s2
dcl_2d s3
dcl_2d s4
dcl_2d s5
#if KIND == 1
dcl_volume s6
#endif
dcl_2d s7
dcl_2d s8
dcl_2d s9
dcl_2d s10

// r0 the normal: the interpolated one, or turned by the normal map along the tangent, the binormal and the normal.
nrm r0.xyz, v4
texld r1, v2, s1
mad r1.xyz, r1, c31.w, -c31.x
mul r2.xyz, r1.x, v5
mad r2.xyz, r1.y, v6, r2
mad r2.xyz, r1.z, r0, r2
mad r2.xyz, r0, c116.z, r2
nrm r3.xyz, r2
lrp r0.xyz, c30.x, r3, r0

// r9 what the shadow maps leave of each of the first three lights, less 1. For each map, r7.x the depth a point may
// lie behind it and r7.y the depth over which its shadow fades in, r8 whether it shadows each of the three lights.
mov r9.xyz, c31.x
#define SHADOW_COORD v7
#define SHADOW_MAP s8
mov r7.xy, c18.xy
mov r8.xy, c18.zw
mov r8.z, c19.x
#include "shaders/model_lit_shadow.asm"
#undef SHADOW_COORD
#undef SHADOW_MAP
#define SHADOW_COORD v8
#define SHADOW_MAP s9
mov r7.xy, c19.yz
mov r8.x, c19.w
mov r8.yz, c20.xy
#include "shaders/model_lit_shadow.asm"
#undef SHADOW_COORD
#undef SHADOW_MAP
#define SHADOW_COORD v9
#define SHADOW_MAP s10
mov r7.xy, c20.zw
mov r8.xyz, c21.xyz
#include "shaders/model_lit_shadow.asm"
#undef SHADOW_COORD
#undef SHADOW_MAP
add r9.xyz, r9, -c31.x
mul r9.xyz, r9, c30.y

// The sums over the lights: r10 the diffuse light by its angle, r11 with the lights' ambient (a shaded toon
// material's: their colours whole), r12 their ambient, r13 their highlights, r14.x the angles. r15 the way to the eye.
mov r10, c31.y
mov r11, c31.y
mov r12, c31.y
mov r13, c31.y
mov r14, c31.y
nrm r15.xyz, -v3
// The assembler takes no relative addressing of constants in pixel shaders, so the six lights are written out.
#define LIGHT_POSITION c32
#define LIGHT_DIRECTION c33
#define LIGHT_DIFFUSE c34
#define LIGHT_SPECULAR c35
#define LIGHT_AMBIENT c36
#define LIGHT_RANGE c37
#define LIGHT_ATTENUATION c38
#define LIGHT_FLAGS c74
#define LIGHT_SHADOW c75
#include "shaders/model_lit_light.asm"
#undef LIGHT_POSITION
#undef LIGHT_DIRECTION
#undef LIGHT_DIFFUSE
#undef LIGHT_SPECULAR
#undef LIGHT_AMBIENT
#undef LIGHT_RANGE
#undef LIGHT_ATTENUATION
#undef LIGHT_FLAGS
#undef LIGHT_SHADOW
#define LIGHT_POSITION c39
#define LIGHT_DIRECTION c40
#define LIGHT_DIFFUSE c41
#define LIGHT_SPECULAR c42
#define LIGHT_AMBIENT c43
#define LIGHT_RANGE c44
#define LIGHT_ATTENUATION c45
#define LIGHT_FLAGS c81
#define LIGHT_SHADOW c82
#include "shaders/model_lit_light.asm"
#undef LIGHT_POSITION
#undef LIGHT_DIRECTION
#undef LIGHT_DIFFUSE
#undef LIGHT_SPECULAR
#undef LIGHT_AMBIENT
#undef LIGHT_RANGE
#undef LIGHT_ATTENUATION
#undef LIGHT_FLAGS
#undef LIGHT_SHADOW
#define LIGHT_POSITION c46
#define LIGHT_DIRECTION c47
#define LIGHT_DIFFUSE c48
#define LIGHT_SPECULAR c49
#define LIGHT_AMBIENT c50
#define LIGHT_RANGE c51
#define LIGHT_ATTENUATION c52
#define LIGHT_FLAGS c88
#define LIGHT_SHADOW c89
#include "shaders/model_lit_light.asm"
#undef LIGHT_POSITION
#undef LIGHT_DIRECTION
#undef LIGHT_DIFFUSE
#undef LIGHT_SPECULAR
#undef LIGHT_AMBIENT
#undef LIGHT_RANGE
#undef LIGHT_ATTENUATION
#undef LIGHT_FLAGS
#undef LIGHT_SHADOW
#define LIGHT_POSITION c53
#define LIGHT_DIRECTION c54
#define LIGHT_DIFFUSE c55
#define LIGHT_SPECULAR c56
#define LIGHT_AMBIENT c57
#define LIGHT_RANGE c58
#define LIGHT_ATTENUATION c59
#define LIGHT_FLAGS c95
#define LIGHT_SHADOW c96
#include "shaders/model_lit_light.asm"
#undef LIGHT_POSITION
#undef LIGHT_DIRECTION
#undef LIGHT_DIFFUSE
#undef LIGHT_SPECULAR
#undef LIGHT_AMBIENT
#undef LIGHT_RANGE
#undef LIGHT_ATTENUATION
#undef LIGHT_FLAGS
#undef LIGHT_SHADOW
#define LIGHT_POSITION c60
#define LIGHT_DIRECTION c61
#define LIGHT_DIFFUSE c62
#define LIGHT_SPECULAR c63
#define LIGHT_AMBIENT c64
#define LIGHT_RANGE c65
#define LIGHT_ATTENUATION c66
#define LIGHT_FLAGS c102
#define LIGHT_SHADOW c103
#include "shaders/model_lit_light.asm"
#undef LIGHT_POSITION
#undef LIGHT_DIRECTION
#undef LIGHT_DIFFUSE
#undef LIGHT_SPECULAR
#undef LIGHT_AMBIENT
#undef LIGHT_RANGE
#undef LIGHT_ATTENUATION
#undef LIGHT_FLAGS
#undef LIGHT_SHADOW
#define LIGHT_POSITION c67
#define LIGHT_DIRECTION c68
#define LIGHT_DIFFUSE c69
#define LIGHT_SPECULAR c70
#define LIGHT_AMBIENT c71
#define LIGHT_RANGE c72
#define LIGHT_ATTENUATION c73
#define LIGHT_FLAGS c109
#define LIGHT_SHADOW c110
#include "shaders/model_lit_light.asm"
#undef LIGHT_POSITION
#undef LIGHT_DIRECTION
#undef LIGHT_DIFFUSE
#undef LIGHT_SPECULAR
#undef LIGHT_AMBIENT
#undef LIGHT_RANGE
#undef LIGHT_ATTENUATION
#undef LIGHT_FLAGS
#undef LIGHT_SHADOW
mul r13.xyz, r13, v1.w

// r24 the texel with the second layer over it, as model_pixel.asm lays it.
texld r24, v2, s0
mov r25.xy, v2.zwzw
texld r1, r25, s7
mov r5, c24
add r5.x, r5.z, r5.w
add r5.y, r5.w, c31.x
mad r6.rgb, r1, r5.y, -c31.x
mad r6.rgb, r5.x, r6, c31.x
mul r5.w, c24.x, r1.a
lrp r7.rgb, r5.w, r1, r24
mul r7.rgb, r7, r6
mad_sat r24.rgb, c24.y, r1, r7

// r26 what the specular map leaves of the highlight.
texld r26, v2, s2
add r26.rgb, r26, -c31.x
mul r26.rgb, r26, c25.x
add r26.rgb, r26, c31.x

#if KIND == 1
// The hue of the light at full brightness (divided by its largest channel, white for black and greys); the
// gradations give the brightness. r27 and r28 are the two hues, r2.x and r2.y the two brightnesses.
#define HUE_LIGHT r10
#define HUE r27
#define HUE_RECIPROCAL r2.x
#include "shaders/model_lit_hue.asm"
#undef HUE_LIGHT
#undef HUE
#undef HUE_RECIPROCAL
#define HUE_LIGHT r13
#define HUE r28
#define HUE_RECIPROCAL r2.w
#include "shaders/model_lit_hue.asm"
#undef HUE_LIGHT
#undef HUE
#undef HUE_RECIPROCAL
mul r28.rgb, r28, v1
mul r28.rgb, r28, r26
// The brightness for the diffuse gradation: the largest channel of the ambient term and the lights' total.
add r3.xyz, r11, c1
max r3.x, r3.x, r3.y
max r3.x, r3.x, r3.z
mov r3.y, r3.x
texld r3, r3, s3
add r4.rgb, r3, -c31.x
mad r4.rgb, r3.a, r4, c31.x
lrp r4.rgb, c25.w, r3, r4
mov r2.y, r2.x
texld r5, r2.xyxy, s4
mul r6.rgb, r5, r5.a
lrp r6.rgb, c26.x, r5, r6
mul r9.rgb, r24, v0
mul r9.rgb, r9, r27
mul r9.rgb, r9, r4
mad r9.rgb, r28, r6, r9
mul r9.a, r24.a, v0.a
#elif KIND == 2
mov r1, c1
mad r3.rgb, v0, r11, r1
add_sat r3.rgb, r3, r12
mul r3.rgb, r24, r3
mad r5.x, r0.x, c31.z, c31.z
mad r5.y, r0.y, -c31.z, c31.z
texld r5, r5, s5
add_sat r6.rgb, r3, r5
lrp r3.rgb, c25.y, r6, r3
mul r6.rgb, r3, r5
lrp r3.rgb, c25.z, r6, r3
mov r14.y, r14.x
texld r6, r14, s3
add r4.rgb, r6, -c31.x
mad r4.rgb, r6.a, r4, c31.x
lrp r4.rgb, c25.w, r6, r4
mul_sat r7.rgb, v1, r13
mul r7.rgb, r7, r26
mad r9.rgb, r3, r4, r7
mul r9.a, r24.a, v0.a
#else
mov r1, c1
add r3.rgb, r1, r12
mad_sat r3.rgb, v0, r10, r3
mul_sat r7.rgb, v1, r13
mul r7.rgb, r7, r26
mad r9.rgb, r24, r3, r7
mul r9.a, r24.a, v0.a
#endif

// The arithmetic of the blend mode as model_pixel.asm has it, with the fog between the factor and premultiplying.
#define BLEND_THREE c116.w
#define BLEND_FOG v3.w
#include "shaders/model_blend.asm"
