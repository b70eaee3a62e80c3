// The pixel shaders of models: KIND 0 for the plain kinds and every outline, 1 for the toon material lit through its
// gradations, 2 for the shaded toon material, 3 for the kinds after them, which draw their texel in the colour that the
// vertex gives, without a second layer or a highlight. The vertex shader gives the colours as it lit them (v0 diffuse, v1 the
// highlight) and in t0 and t1 the mesh's two coordinate sets, in t2 the toon brightness, in t3 the highlight's
// brightness or where the normal meets a sphere map, in t4 and t5 where the diffuse light and the highlight lie in the
// brightness volume. The textures are in the slots that the material's set-up gives
// them: s0 diffuse, s2 specular map, s3 and s4 the toon gradations, s5 the sphere map, s6 the brightness volume, which
// holds each colour's hue at full brightness, s7 the second diffuse layer.
//
// Registers (c): 23 the factor, whose alpha is the blend parameter times the opacity; 24 the weights of the second
// layer's blends (alpha, added, multiplied, multiplied twice); 25 (specular map, sphere added, sphere multiplied, the
// diffuse gradation multiplies); 26 (the specular gradation adds, the colour rule inverts, times 4, fades to white);
// 27 the colour offset, with w 1 for premultiplied images; 28.x 1 where the toon material takes its hues from the
// volume (the vertex shader then leaves them white). No instruction reads two constant registers.
ps_2_0
def c31, 1, 3, 0, 0

dcl v0
dcl v1
dcl t0.xy
dcl t1.xy
dcl t2.xy
dcl t3.xy
dcl_2d s0
#if KIND != 3
dcl_2d s2
dcl_2d s7
#endif
#if KIND == 1
dcl t4.xyz
dcl t5.xyz
dcl_2d s3
dcl_2d s4
dcl_volume s6
#elif KIND == 2
dcl_2d s3
dcl_2d s5
#endif

texld r0, t0, s0
#if KIND == 3
mul r9, r0, v0
#else
texld r1, t1, s7
texld r2, t0, s2
#if KIND == 1
texld r3, t2, s3
texld r4, t3, s4
#elif KIND == 2
texld r3, t2, s3
texld r4, t3, s5
#endif

// r7 the texel with the second layer over it: drawn over by its alpha, added, multiplied, or multiplied twice; the
// alpha stays the first layer's. r5.x says whether it multiplies, r6 by what.
mov r5, c24
add r5.x, r5.z, r5.w
add r5.y, r5.w, c31.x
mad r6.rgb, r1, r5.y, -c31.x
mad r6.rgb, r5.x, r6, c31.x
mul r5.w, c24.x, r1.a
lrp r7.rgb, r5.w, r1, r0
mul r7.rgb, r7, r6
mad_sat r7.rgb, c24.y, r1, r7
mov r7.a, r0.a

// r8 the highlight, where a specular map is on through it.
add r8.rgb, r2, -c31.x
mul r8.rgb, r8, c25.x
add r8.rgb, r8, c31.x
mul r8.rgb, r8, v1

#if KIND != 0
// r10 what the diffuse gradation makes of the hue: it multiplies, or it counts by its alpha.
add r10.rgb, r3, -c31.x
mad r10.rgb, r3.a, r10, c31.x
lrp r10.rgb, c25.w, r3, r10
#endif

// r9 the colour.
mul r9.rgb, r7, v0
mul r9.a, r7.a, v0.a
#if KIND == 1
// The highlight's gradation adds, or counts by its alpha.
mul r11.rgb, r4, r4.a
lrp r11.rgb, c26.x, r4, r11
mul r9.rgb, r9, r10
// The hues of the light and of the highlight, from the volume where it is there.
texld r5, t4, s6
texld r6, t5, s6
mov r1, c28
add r5.rgb, r5, -c31.x
mad r5.rgb, r1.x, r5, c31.x
add r6.rgb, r6, -c31.x
mad r6.rgb, r1.x, r6, c31.x
mul r9.rgb, r9, r5
mul r8.rgb, r8, r6
mad r9.rgb, r8, r11, r9
#elif KIND == 2
// The sphere map added or multiplied before the shade.
add_sat r11.rgb, r9, r4
lrp r9.rgb, c25.y, r11, r9
mul r11.rgb, r9, r4
lrp r9.rgb, c25.z, r11, r9
mul r9.rgb, r9, r10
add r9.rgb, r9, r8
#else
add r9.rgb, r9, r8
#endif
#endif

// The arithmetic of the blend mode.
#define BLEND_THREE c31.y
#include "shaders/model_blend.asm"
