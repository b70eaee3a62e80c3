// One triangle that covers the target, in one colour.
float4 Cover(uint id : SV_VertexID) : SV_Position { return float4(id == 2 ? 3 : -1, id == 1 ? 3 : -1, 0, 1); }
float4 Paint() : SV_Target { return float4(1, GREEN, 0, 1); }
