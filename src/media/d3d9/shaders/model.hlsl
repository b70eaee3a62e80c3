// The pixel shader of models drawn into a shadow map; the others are in model_pixel.asm, the vertex shaders in
// model_vertex.asm.

sampler2D diffuseSampler : register(s0);

// Into a shadow map goes the depth of what is not cut away: the alpha keeps the material's, for the device's alpha
// test.
float4 ShadowMapPixel(float4 diffuse : COLOR0, float2 uv : TEXCOORD0, float4 depth : TEXCOORD2) : COLOR {
  return float4(depth.x / depth.y, 0, 0, tex2D(diffuseSampler, uv).a * diffuse.a);
}
