// A textured mesh with premultiplied alpha, cut out by a mask when MASKED is defined.
float4x4 projection : register(c0);
float4 tint : register(c4);
sampler2D picture : register(s0);
sampler2D mask : register(s1);

void Place(float2 at : POSITION, inout float2 uv : TEXCOORD0, out float2 maskUv : TEXCOORD1,
           out float4 position : POSITION) {
  position = mul(float4(at, 0, 1), projection);
  maskUv = position.xy * float2(0.5, -0.5) + 0.5;
}

float4 Paint(float2 uv : TEXCOORD0, float2 maskUv : TEXCOORD1) : COLOR {
  float4 color = tex2D(picture, uv) * tint;
#ifdef MASKED
  color.a *= tex2D(mask, maskUv).a;
#endif
  return float4(color.rgb * color.a, color.a);
}
