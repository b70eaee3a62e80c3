// What a model vertex carries, for the model vertex shaders: the bone numbers and weights of its GROUP (0 rigid,
// 1 four bones, 2 eight bones).
dcl_position v0
dcl_normal v1
dcl_color0 v2
dcl_color1 v3
dcl_texcoord0 v4
dcl_texcoord1 v5
#if GROUP >= 1
dcl_blendindices v6
dcl_blendweight v7
#endif
#if GROUP == 2
dcl_blendindices1 v8
dcl_blendweight1 v9
#endif
