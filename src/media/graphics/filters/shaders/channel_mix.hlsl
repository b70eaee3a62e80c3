// Each channel of the result has two selectors: one for the source's channels, and one for the blend graph's.
#define CONSTANTS float4 selectors[8] AT(c4);
#include "media/graphics/filters/shaders/common.hlsl"

#define PICK(channel) dot(source, selectors[2 * channel]) + dot(other, selectors[2 * channel + 1])

PIXEL_SHADER(ChannelMix) {
  float4 source = SampleSource(at);
  float4 other = SampleSecondClamped(secondAt);
  return float4(PICK(0), PICK(1), PICK(2), PICK(3));
}
