// A user's pixel shader for the tests, for each device: one colour, whatever is drawn.
float4 SolidPixel() : SV_Target { return float4(0, 1, 1, 1); }
float4 SolidPixel9() : COLOR { return float4(0, 1, 1, 1); }
