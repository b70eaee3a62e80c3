// The filters that need no more than one pixel. What `first`, `second` and `third` hold is said above each.
#define CONSTANTS float4 first AT(c4); float4 second AT(c5); float4 third AT(c6);
#include "media/graphics/filters/shaders/common.hlsl"

float Luminance(float4 pixel) { return dot(Straight(pixel).rgb, float3(0.299, 0.587, 0.114)); }

// Rounding errors must not take a grey across a limit that it only reaches.
#define MARGIN (LEVEL / 100)

PIXEL_SHADER(Copy) { return SampleSource(at); }

// The tint.
PIXEL_SHADER(Mono) {
  float4 pixel = SampleSource(at);
  return float4(saturate(Luminance(pixel) + first.rgb), pixel.a);
}

// The limit, with 1 to keep what is brighter or -1 what is darker; the fill colour. Negative for a clipped pixel.
float BrightnessToSpare(float4 pixel) { return (Luminance(pixel) - first.x) * first.y + MARGIN; }

PIXEL_SHADER(BrightClip) {
  float4 pixel = SampleSource(at);
  clip(BrightnessToSpare(pixel).xxxx);
  return pixel;
}

PIXEL_SHADER(BrightClipFill) {
  float4 pixel = SampleSource(at);
  return BrightnessToSpare(pixel) < 0 ? second : pixel;
}

PIXEL_SHADER(Invert) {
  float4 pixel = Straight(SampleSource(at));
  return Stored(float4(1 - pixel.rgb, pixel.a));
}

// The old range's start and 1 / its width, or 0 for a threshold, and the new range's ends. The second texture is the
// gamma curve, texel i for level i. Levels are whole numbers, as in the processor's table.
float CurveAt(float index) {
  return floor(SampleSecond(float2(lerp(secondBounds.x, secondBounds.z, index / 255), secondBounds.y)).r * 255 + 0.5);
}

PIXEL_SHADER(Level) {
  float4 pixel = Straight(SampleSource(at));
  float3 level = floor(pixel.rgb * 255 + 0.5);
  float hasWidth = step(TINY, first.y);
  float4 ends = floor(float4(first.x, first.x + hasWidth / max(first.y, TINY), first.z, first.w) * 255 + 0.5);
  float range = max(ends.y - ends.x, 1);
  // A quotient that is not whole lies at least 1 / range from the next whole number.
  float3 stretched = clamp(floor((level - ends.x) * 256 / range + 0.001), 0, 255);
  float3 index = lerp(step(ends.x, level) * 255, stretched, hasWidth);
  float3 curved = float3(CurveAt(index.r), CurveAt(index.g), CurveAt(index.b));
  return Stored(float4((floor(curved * (ends.w - ends.z) / 256) + ends.z) / 255, pixel.a));
}

// The threshold; the low colour; the high colour.
PIXEL_SHADER(TwoColor) { return Luminance(SampleSource(at)) + MARGIN < first.x ? second : third; }

// Black's place among 256 along the gradient, and the step from one level to the next.
PIXEL_SHADER(GradientMap) {
  float place = first.x + first.y * floor((Luminance(SampleSource(at)) + MARGIN) * 255);
  float width = secondBounds.z - secondBounds.x + secondSize.x;
  float offset = place / 256 * width - secondSize.x * (0.5 - 1.0 / 512);
  return Stored(SampleSecond(secondBounds.xy + float2(offset, 0)));
}

// The colour looked for; its replacement.
PIXEL_SHADER(Replacement) {
  float4 pixel = SampleSource(at);
  float4 difference = floor(Straight(pixel) * 255 + 0.002) - first * 255;
  return dot(difference, difference) < 0.5 ? second : pixel;
}

PIXEL_SHADER(PremultipliedAlpha) { return MultiplyAlpha(SampleSource(at)); }
PIXEL_SHADER(InterpolatedAlpha) { return DivideAlpha(SampleSource(at)); }

// The scale; what is added before it.
PIXEL_SHADER(FloatColorScale) { return (SampleSource(at) + second) * first; }
