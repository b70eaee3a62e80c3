// The filters that weigh neighbouring pixels. Switch: SIZE, whose meaning is said above each.
//
// Shader model 2 has no loops, so the sums are built from small functions instead.
#define CONSTANTS float4 direction AT(c4); float4 weights[4] AT(c5);
#include "media/graphics/filters/shaders/common.hlsl"

float4 BothSides(float2 at, float distance) {
  float4 both = at.xyxy + (direction.xy * sourceSize.xy).xyxy * float4(distance, distance, -distance, -distance);
  both = clamp(both, sourceBounds.xyxy, sourceBounds.zwzw);
  return SampleSource(both.xy) + SampleSource(both.zw);
}

// Each sample falls between two texels, and so is their mean.
float4 ThreePairs(float2 at, float nearest, float3 weight) {
  return weight.x * BothSides(at, nearest) + weight.y * BothSides(at, nearest + 2) +
         weight.z * BothSides(at, nearest + 4);
}

float4 FourPairs(float2 at, float nearest, float4 weight) {
  return ThreePairs(at, nearest, weight.xyz) + weight.w * BothSides(at, nearest + 6);
}

// The kernel's width.
PIXEL_SHADER(Gauss) {
  float4 sum = weights[0].x * SampleSource(at) + ThreePairs(at, 1.5, weights[0].yzw);
#if SIZE >= 16
  sum += FourPairs(at, 7.5, weights[1]);
#endif
#if SIZE >= 32
  sum += FourPairs(at, 15.5, weights[2]) + FourPairs(at, 23.5, weights[3]);
#endif
  return sum;
}

// The mean of the square of so many texels a side around a point where four meet.
#define MEAN_OF_QUARTERS(name, quarter, reach)                                                          \
  float4 name(float2 at) {                                                                              \
    float4 corners = at.xyxy + sourceSize.xyxy * float4(-reach, -reach, reach, reach);                  \
    return (quarter(corners.xy) + quarter(corners.zy) + quarter(corners.xw) + quarter(corners.zw)) / 4; \
  }
float4 Mean2(float2 at) { return SampleSource(at); }
MEAN_OF_QUARTERS(Mean4, Mean2, 1)
MEAN_OF_QUARTERS(Mean8, Mean4, 2)

// The factor.
PIXEL_SHADER(DownScale) {
#if SIZE == 2
  return Mean2(at);
#elif SIZE == 4
  return Mean4(at);
#else
  return Mean8(at);
#endif
}

// The texels on one side of a point, in one direction, nearest first. A cubic gives the third no weight.
struct Taps {
  float3 places;
  float3 weights;
};

float3 KernelWeights(float3 distance) {
#if SIZE == 2
  float3 upperTerms = float3(1.5, -0.5, 0) * distance + float3(-2.5, 2.5, 0);
  return (upperTerms * distance + float3(0, -4, 0)) * distance + float3(1, 2, 0);
#else
  float3 angle = max(distance, 0.01) * PI;
  return sin(angle) * sin(angle / 3) / (angle * angle);
#endif
}

Taps TapsFrom(float at, float gap, float step, float2 bounds) {
  float3 distance = gap + float3(0, 1, 2);
  Taps taps;
  taps.places = clamp(at + distance * step, bounds.x, bounds.y);
  taps.weights = KernelWeights(distance);
  return taps;
}

#if SIZE == 2
#define WEIGH(taps, term) (taps.weights.x * term(taps.places.x) + taps.weights.y * term(taps.places.y))
#else
#define WEIGH(taps, term) \
  (taps.weights.x * term(taps.places.x) + taps.weights.y * term(taps.places.y) + taps.weights.z * term(taps.places.z))
#endif

#define TEXEL(x) SampleSource(float2(x, y))
float4 WeighRow(Taps left, Taps right, float y) { return WEIGH(left, TEXEL) + WEIGH(right, TEXEL); }
#define ROW(y) WeighRow(left, right, y)

// The kernel's radius: 2 for Catmull-Rom's cubic, 3 for Lanczos's windowed sinc.
PIXEL_SHADER(Resize) {
  float2 gap = frac(at * sourceSize.zw - 0.5);
  Taps left = TapsFrom(at.x, gap.x, -sourceSize.x, sourceBounds.xz);
  Taps right = TapsFrom(at.x, 1 - gap.x, sourceSize.x, sourceBounds.xz);
  Taps above = TapsFrom(at.y, gap.y, -sourceSize.y, sourceBounds.yw);
  Taps below = TapsFrom(at.y, 1 - gap.y, sourceSize.y, sourceBounds.yw);
  float total = dot(left.weights + right.weights, 1) * dot(above.weights + below.weights, 1);
  return (WEIGH(above, ROW) + WEIGH(below, ROW)) / total;
}
