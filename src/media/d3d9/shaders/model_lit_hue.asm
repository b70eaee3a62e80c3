// The hue of the light HUE_LIGHT at full brightness into HUE, for model_lit_pixel.asm, which names the registers
// before it includes this: divided by its largest channel (r2.x after this), white for black and greys, or as the
// brightness volume holds it, whose texel i along each axis holds 2i. HUE_RECIPROCAL takes the largest channel's
// reciprocal; r1 and r2.yz are overwritten.
max r2.x, HUE_LIGHT.x, HUE_LIGHT.y
max r2.x, r2.x, HUE_LIGHT.z
min r2.y, HUE_LIGHT.x, HUE_LIGHT.y
min r2.y, r2.y, HUE_LIGHT.z
add r2.z, HUE_LIGHT.x, HUE_LIGHT.y
add r2.z, r2.z, HUE_LIGHT.z
add r2.y, r2.x, -r2.y
add r2.yz, r2, -c116.y
cmp r2.yz, r2, c31.x, c31.y
mul r2.y, r2.y, r2.z
max HUE_RECIPROCAL, r2.x, c116.x
rcp HUE_RECIPROCAL, HUE_RECIPROCAL
mad HUE.rgb, HUE_LIGHT, HUE_RECIPROCAL, -c31.x
mad HUE.rgb, r2.y, HUE, c31.x
mov_sat r1.rgb, HUE_LIGHT
mad r1.rgb, r1, c117.x, c117.y
texld r1, r1, s6
lrp HUE.rgb, c28.x, r1, HUE
