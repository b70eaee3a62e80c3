// The pixel shader of models drawn into a shadow map; their vertex shaders are in model_vertex.asm.

// Into a shadow map goes the depth of what is not cut away: the alpha keeps the material's, for the device's alpha
// test.
sampler2D diffuseSampler : register(s0);

float4 ShadowMapPixel(float4 diffuse : COLOR0, float2 uv : TEXCOORD0, float4 depth : TEXCOORD2) : COLOR {
  return float4(depth.x / depth.y, 0, 0, tex2D(diffuseSampler, uv).a * diffuse.a);
}

