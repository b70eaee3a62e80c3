// A user's pixel shader for the tests, for each device: one colour, whatever is drawn.
float4 SolidPixel() : SV_Target { return float4(0, 1, 1, 1); }
float4 SolidPixel9() : COLOR { return float4(0, 1, 1, 1); }

// What a model's slot 2, its specular map, holds at its first texel.
Texture2D specularSlot : register(t2);
float4 SpecularSlotPixel() : SV_Target { return float4(specularSlot.Load(int3(0, 0, 0)).rgb, 1); }

// What a model's slot 0, its first diffuse layer, holds at its first texel.
Texture2D diffuseSlot : register(t0);
float4 DiffuseSlotPixel() : SV_Target { return float4(diffuseSlot.Load(int3(0, 0, 0)).rgb, 1); }

// The multiply-alpha float of the pixel constants, in red.
cbuffer PixelBase : register(b1) {
  float4 factorColor;
  float multiplyAlphaColor;
};
float4 MultiplyAlphaPixel() : SV_Target { return float4(multiplyAlphaColor, 0, 0, 1); }
