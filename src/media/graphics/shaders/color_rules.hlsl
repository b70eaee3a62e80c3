// The arithmetic of the blend modes and the alpha test, for every pixel shader that draws under the draw settings.
// It must also fit ps_2_0, which has no branches.

// As ColorRule in blend_table.h.
#define RULE_PLAIN 0
#define RULE_FADE_TO_WHITE 1
#define RULE_INVERT 2
#define RULE_TIMES_4 3
#define RULE_PREMULTIPLIED 4
#define RULE_PREMULTIPLIED_INVERT 5
#define RULE_PREMULTIPLIED_TIMES_4 6

// `tint` is the vertex colour: the bright colour, with the blend parameter as its alpha.
float4 ApplyColorRule(float4 color, float4 tint, float3 offset) {
#if RULE == RULE_INVERT || RULE == RULE_PREMULTIPLIED_INVERT
  color.rgb = 1 - color.rgb;
#elif RULE == RULE_TIMES_4 || RULE == RULE_PREMULTIPLIED_TIMES_4
  color.rgb *= 4;
#endif

  color.rgb *= tint.rgb;
#if RULE >= RULE_PREMULTIPLIED
  color.rgb += offset * color.a;
#else
  color.rgb += offset;
#endif
  // Only where it matters: a float target keeps whatever else exceeds 1.
#if RULE == RULE_TIMES_4 || RULE == RULE_PREMULTIPLIED_TIMES_4
  color.rgb = saturate(color.rgb);
#endif
  color.a *= tint.a;

#if RULE == RULE_FADE_TO_WHITE
  color.rgb = lerp(float3(1, 1, 1), color.rgb, color.a);
#elif RULE >= RULE_PREMULTIPLIED
  color.rgb *= tint.a;
#endif
  return color;
}

#if SHADER_MODEL >= 4
// Direct3D 9 has this test built in. Less one, a Comparison is a set of bits: below, equal and above.
void TestAlpha(float alpha, float reference, int comparison) {
  float difference = (alpha - reference) * 255;
#if ANY_COMPARISON
  int outcome = difference < -0.5 ? 1 : difference < 0.5 ? 2 : 4;
  if (((comparison - 1) & outcome) == 0) discard;
#else
  if (difference < 0.5) discard;
#endif
}
#endif
