// One shadow map's share of what model_lit_pixel.asm's lights leave in r9, for the map that it names before it includes
// this, with r7.xy that map's depths and r8 the lights that it shadows. r4 the point in the map's clip space divided
// through, r5 where it lies on the map, r6.x whether it lies on it, r6.y how far behind what the map holds.
rcp r4.w, SHADOW_COORD.w
mul r4.xyz, SHADOW_COORD, r4.w
mad r5.x, r4.x, c31.z, c31.z
mad r5.y, r4.y, -c31.z, c31.z
texld r6, r5, SHADOW_MAP
add r6.y, r4.z, -r7.x
add r6.y, r6.y, -r6.x
max r6.z, r7.y, c116.z
rcp r6.z, r6.z
mul_sat r6.y, r6.y, r6.z
cmp r6.x, SHADOW_COORD.w, c31.x, c31.y
cmp r6.x, -SHADOW_COORD.w, c31.y, r6.x
cmp r6.x, r5.x, r6.x, c31.y
cmp r6.x, r5.y, r6.x, c31.y
add r6.zw, c31.x, -r5.xxxy
cmp r6.x, r6.z, r6.x, c31.y
cmp r6.x, r6.w, r6.x, c31.y
add r6.z, c31.x, -r4.z
cmp r6.x, r6.z, r6.x, c31.y
mul r6.y, r6.y, r6.x
mul r8.xyz, r8, -r6.y
add r8.xyz, r8, c31.x
mul r9.xyz, r9, r8
