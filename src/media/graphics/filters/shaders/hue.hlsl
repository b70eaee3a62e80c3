// The filters that take a pixel apart into hue, saturation and lightness and build it again.
#define CONSTANTS float4 change AT(c4);
#include "media/graphics/filters/shaders/common.hlsl"

struct Analysis {
  float3 pure;  // the fully saturated colour at middle lightness; red for a grey
  float saturation;
  float lightness;
};

Analysis Analyse(float3 color) {
  float high = max(color.r, max(color.g, color.b));
  float low = min(color.r, min(color.g, color.b));
  float spread = max(high - low, TINY);
  Analysis result;
  result.pure = high > low ? (color - low) / spread : float3(1, 0, 0);
  result.saturation = (high - low) / max(min(high + low, 512 * LEVEL - high - low), TINY);
  result.lightness = (high + low) / 2;
  return result;
}

// A hue counts sixths of the circle, from red.
float Hue(float3 pure) {
  float unlessRed = pure.g >= pure.b ? 2 + pure.b - pure.r : 4 + pure.r - pure.g;
  return pure.r >= max(pure.g, pure.b) ? pure.g - pure.b : unlessRed;
}

float3 PureColor(float hue) { return saturate(abs(frac((hue + float3(0, 4, 2)) / 6) * 6 - 3) - 1); }

float3 Rebuild(float3 pure, float saturation, float lightness) {
  return lightness + (pure - 0.5) * (saturation * (1 - abs(2 * lightness - 1)));
}

// The hue, the saturation's factor, the brightness, and 1 if the pixel's own hue counts.
PIXEL_SHADER(Hsb) {
  float4 pixel = Straight(SampleSource(at));
  Analysis old = Analyse(pixel.rgb * (1 - abs(change.z)) + max(change.z, 0));
  float3 pure = PureColor(Hue(old.pure) * change.w + change.x);
  return Stored(float4(Rebuild(pure, saturate(old.saturation * change.y), old.lightness), pixel.a));
}

// The lightness that becomes black, and the gain from there on.
PIXEL_SHADER(BrightnessScale) {
  float4 pixel = Straight(SampleSource(at));
  Analysis old = Analyse(pixel.rgb);
  return Stored(float4(Rebuild(old.pure, old.saturation, saturate((old.lightness - change.x) * change.y)), pixel.a));
}
