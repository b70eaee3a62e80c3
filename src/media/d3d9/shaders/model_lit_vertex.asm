// The vertex shader of models lit by the pixel: GROUP 0 rigid, 1 four bones, 2 eight bones, BUMP for vertices that
// carry a tangent and a binormal. It lights nothing: it takes each vertex into view space for model_lit_pixel.asm,
// with the colours to light, where it lies in each shadow map and how much of it the fog leaves.
//
// Registers (c) as model_vertex.asm has them: 0 (0, 1, 0, 0); 2-5 the projection and 6-9 the view, by columns; 10 the
// fog; 11 and 12 the material's diffuse and specular; 43 the vertex's colours in place of the material's; 44 + 4i
// shadow map i's view and projection, by columns; 57.x whether the highlight counts; 59 the fog by its kind; 88 and
// 89 the texture coordinates' transform; from 94 the matrices, three rows each, which the bone numbers count.
vs_3_0
def c61, 0, 1, 0.5, 0.00001
def c62, 1.44269504, 0, 0, 0

#include "shaders/model_inputs.asm"
#ifdef BUMP
dcl_tangent v10
dcl_binormal v11
#endif

dcl_position o0
dcl_color0 o1
dcl_color1 o2
dcl_texcoord0 o3
dcl_texcoord1 o4
dcl_texcoord2 o5
dcl_texcoord3 o6
dcl_texcoord4 o7
dcl_texcoord5 o8
dcl_texcoord6 o9
dcl_texcoord7 o10

// The vertex's matrix in r0-r2: its own, or its bones' weighed together.
#include "shaders/model_skinning.asm"

// r3 the point in world space, r5 in view space, and its place on the screen.
mov r5, v0
mov r5.w, c61.y
dp4 r3.x, r5, r0
dp4 r3.y, r5, r1
dp4 r3.z, r5, r2
mov r3.w, c61.y
dp4 r5.x, r3, c6
dp4 r5.y, r3, c7
dp4 r5.z, r3, c8
mov r5.w, c61.y
dp4 o0.x, r5, c2
dp4 o0.y, r5, c3
dp4 o0.z, r5, c4
dp4 o0.w, r5, c5

// Where it lies in each shadow map.
dp4 o8.x, r3, c44
dp4 o8.y, r3, c45
dp4 o8.z, r3, c46
dp4 o8.w, r3, c47
dp4 o9.x, r3, c48
dp4 o9.y, r3, c49
dp4 o9.z, r3, c50
dp4 o9.w, r3, c51
dp4 o10.x, r3, c52
dp4 o10.y, r3, c53
dp4 o10.z, r3, c54
dp4 o10.w, r3, c55

// What the fog leaves of the colour, by its kind; 1 without fog. With the point in view space in o4.
mad_sat r9.x, c10.y, r5.z, c10.x
mul r10.x, r5.z, c10.z
mul r10.y, r10.x, r10.x
mul r10.xy, r10, -c62.x
exp r9.y, r10.x
exp r9.z, r10.y
dp3 r10.x, c59, c61.y
add r10.x, c61.y, -r10.x
dp3 r9.w, r9, c59
add r5.w, r9.w, r10.x
mov o4, r5

// The normal, and with a normal map the tangent and the binormal, in view space.
dp3 r4.x, v1, r0
dp3 r4.y, v1, r1
dp3 r4.z, v1, r2
nrm r6.xyz, r4
dp3 r4.x, r6, c6
dp3 r4.y, r6, c7
dp3 r4.z, r6, c8
nrm r6.xyz, r4
mov o5.xyz, r6
mov o5.w, c61.x
#ifdef BUMP
dp3 r4.x, v10, r0
dp3 r4.y, v10, r1
dp3 r4.z, v10, r2
nrm r6.xyz, r4
dp3 r4.x, r6, c6
dp3 r4.y, r6, c7
dp3 r4.z, r6, c8
mov o6.xyz, r4
dp3 r4.x, v11, r0
dp3 r4.y, v11, r1
dp3 r4.z, v11, r2
nrm r6.xyz, r4
dp3 r4.x, r6, c6
dp3 r4.y, r6, c7
dp3 r4.z, r6, c8
mov o7.xyz, r4
#else
mov o6.xyz, c61.x
mov o7.xyz, c61.x
#endif
mov o6.w, c61.x
mov o7.w, c61.x

// The colours to light: the vertex's or the material's; the highlight's alpha says whether it counts.
add r10, v2, -c11
mad o1, c43.x, r10, c11
add r10, v3, -c12
mad r10, c43.y, r10, c12
mov r10.w, c57.x
mov o2, r10

// The mesh's first set through the transform, and its second.
dp4 o3.x, v4, c88
dp4 o3.y, v4, c89
mov o3.zw, v5.xyxy
