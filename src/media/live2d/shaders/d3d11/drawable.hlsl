// A textured mesh with premultiplied alpha, cut out by a mask when MASKED is defined.
cbuffer Drawable : register(b0) {
  float4x4 projection;
  float4 tint;
};
Texture2D picture : register(t0);
Texture2D mask : register(t1);
SamplerState smooth : register(s0);

void Place(float2 at : POSITION, inout float2 uv : TEXCOORD0, out float2 maskUv : TEXCOORD1,
           out float4 position : SV_Position) {
  position = mul(float4(at, 0, 1), projection);
  maskUv = position.xy * float2(0.5, -0.5) + 0.5;
}

float4 Paint(float2 uv : TEXCOORD0, float2 maskUv : TEXCOORD1) : SV_Target {
  float4 color = picture.Sample(smooth, uv) * tint;
#ifdef MASKED
  color.a *= mask.Sample(smooth, maskUv).a;
#endif
  return float4(color.rgb * color.a, color.a);
}
