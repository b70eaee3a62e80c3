// r3.xyz at full brightness, for model_vertex.asm, which names the register of the reciprocal as HUE_RECIPROCAL
// before it includes this: divided by its largest channel, white for black and greys; white where the pixel shader
// looks the hue up in the brightness volume instead. r9 is overwritten.
max r9.x, r3.x, r3.y
max r9.x, r9.x, r3.z
min r9.y, r3.x, r3.y
min r9.y, r9.y, r3.z
add r9.z, r3.x, r3.y
add r9.z, r9.z, r3.z
add r9.y, r9.x, -r9.y
sge r9.z, r9.z, c61.w
sge r9.y, r9.y, c61.w
mul r9.z, r9.z, r9.y
max HUE_RECIPROCAL, r9.x, c62.y
rcp HUE_RECIPROCAL, HUE_RECIPROCAL
mad r3.xyz, r3, HUE_RECIPROCAL, -c61.y
mad r3.xyz, r9.z, r3, c61.y
add r9.xyz, c61.y, -r3
mad r3.xyz, c57.y, r9, r3
