// One light's share of the sums of model_lit_pixel.asm, which names its registers before it includes this.
// r19 towards the light; r17.x the distance squared, r17.z the distance.
add r16.xyz, LIGHT_POSITION, -v3
dp3 r17.x, r16, r16
rsq r17.y, r17.x
mul r17.z, r17.x, r17.y
mul r18.xyz, r16, r17.y
add r19.xyz, r18, LIGHT_DIRECTION
mad r19.xyz, LIGHT_FLAGS.y, r19, -LIGHT_DIRECTION
// r20.x the strength: attenuated within the range, through the spot's cone, 0 for a light that is off.
mad r20.x, LIGHT_RANGE.w, r17.z, LIGHT_RANGE.z
mad r20.x, LIGHT_ATTENUATION.x, r17.x, r20.x
max r20.x, r20.x, c116.x
rcp r20.x, r20.x
add r20.y, LIGHT_RANGE.x, -r17.x
cmp r20.y, r20.y, c31.x, c31.y
mul r20.x, r20.x, r20.y
dp3 r20.z, -r19, LIGHT_DIRECTION
add r20.z, r20.z, -LIGHT_ATTENUATION.y
mul_sat r20.z, r20.z, LIGHT_ATTENUATION.z
max r20.w, r20.z, c116.x
pow r20.w, r20.w, LIGHT_RANGE.y
cmp r20.w, -r20.z, c31.y, r20.w
add r20.w, r20.w, -c31.x
mad r20.w, LIGHT_FLAGS.z, r20.w, c31.x
mul r20.x, r20.x, r20.w
add r20.x, r20.x, -c31.x
mad r20.x, LIGHT_FLAGS.y, r20.x, c31.x
mul r20.x, r20.x, LIGHT_FLAGS.x
// r21.x what the shadows leave of it, r21.y its light by the angle, r21.z with the strength.
dp3 r21.x, r9, LIGHT_SHADOW
add r21.x, r21.x, c31.x
dp3 r21.y, r0, r19
max r21.y, r21.y, c31.y
mul r21.y, r21.y, r21.x
mul r21.z, r21.y, r20.x
mad r10.xyz, LIGHT_DIFFUSE, r21.z, r10
mad r12.xyz, LIGHT_AMBIENT, r20.x, r12
#if KIND == 2
mad r11.xyz, LIGHT_DIFFUSE, LIGHT_FLAGS.x, r11
#else
mul r22.xyz, LIGHT_DIFFUSE, r21.y
add r22.xyz, r22, LIGHT_AMBIENT
mad r11.xyz, r22, r20.x, r11
#endif
add r14.x, r14.x, r21.z
// The highlight by the half way between the eye and the light.
add r22.xyz, r15, r19
nrm r23.xyz, r22
dp3 r22.x, r0, r23
max r22.x, r22.x, c116.x
pow r22.x, r22.x, c4.x
mul r22.x, r22.x, r20.x
mul r22.x, r22.x, r21.x
mad r13.xyz, LIGHT_SPECULAR, r22.x, r13
