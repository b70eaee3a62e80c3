// The vertex's matrix in r0-r2 for the vertex shaders of models: its own for GROUP 0, else its four or eight bones'
// weighed together, whose numbers count the matrices from c94.
#if GROUP == 0
mov r0, c94
mov r1, c95
mov r2, c96
#else
mova a0, v6
mul r0, v7.x, c94[a0.x]
mul r1, v7.x, c95[a0.x]
mul r2, v7.x, c96[a0.x]
mad r0, v7.y, c94[a0.y], r0
mad r1, v7.y, c95[a0.y], r1
mad r2, v7.y, c96[a0.y], r2
mad r0, v7.z, c94[a0.z], r0
mad r1, v7.z, c95[a0.z], r1
mad r2, v7.z, c96[a0.z], r2
mad r0, v7.w, c94[a0.w], r0
mad r1, v7.w, c95[a0.w], r1
mad r2, v7.w, c96[a0.w], r2
#if GROUP == 2
mova a0, v8
mad r0, v9.x, c94[a0.x], r0
mad r1, v9.x, c95[a0.x], r1
mad r2, v9.x, c96[a0.x], r2
mad r0, v9.y, c94[a0.y], r0
mad r1, v9.y, c95[a0.y], r1
mad r2, v9.y, c96[a0.y], r2
mad r0, v9.z, c94[a0.z], r0
mad r1, v9.z, c95[a0.z], r1
mad r2, v9.z, c96[a0.z], r2
mad r0, v9.w, c94[a0.w], r0
mad r1, v9.w, c95[a0.w], r1
mad r2, v9.w, c96[a0.w], r2
#endif
#endif
