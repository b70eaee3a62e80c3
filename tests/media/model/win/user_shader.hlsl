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

// A user's vertex shader that spreads a square whose corners lie around the origin over the whole target and colours
// it by the first row of the model's first bone matrix, read from the model-matrix constants.
cbuffer ModelMatrices : register(b3) {
  float4 boneRows[162];
};
struct BoneRowOut {
  float4 position : SV_Position;
  float4 color : COLOR0;
};
BoneRowOut BoneRowVertex(float3 position : POSITION) {
  BoneRowOut output;
  output.position = float4(sign(position.xy), 0.5, 1);
  output.color = float4(boneRows[0].xyz, 1);
  return output;
}
float4 BoneRowPixel(BoneRowOut input) : SV_Target { return input.color; }
