// The arithmetic of a model's blend mode on the colour in r9, for the model pixel shaders, which name their constant
// 3 as BLEND_THREE, and the fog's share as BLEND_FOG where they fog, before they include this: inverted, times 4;
// the colour offset and the factor; a multiplication reads no alpha, so it fades towards white instead;
// premultiplied images hold their alpha in their colours already.
mov_sat r10.rgb, r9
add r10.rgb, -r10, c31.x
lrp r9.rgb, c26.y, r10, r9
mov r10, c26
mad r10.x, r10.z, BLEND_THREE, c31.x
mul r9.rgb, r9, r10.x
add_sat r9.rgb, r9, c27
mul_sat r9.a, r9.a, c23.a
add r10.rgb, r9, -c31.x
mad r10.rgb, r9.a, r10, c31.x
lrp r9.rgb, c26.w, r10, r9
#ifdef BLEND_FOG
lrp r9.rgb, BLEND_FOG, r9, c8
#endif
mov r10, c23
mov r11, c27
add r10.x, r10.a, -c31.x
mad r10.x, r11.w, r10.x, c31.x
mul r9.rgb, r9, r10.x
mov oC0, r9
