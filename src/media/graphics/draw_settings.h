// The settings under which everything is drawn. They hold until changed; start-up gives them their defaults.
#pragma once

#include <array>
#include <cstdint>

#include "media/image/color.h"
#include "media/raster/blend_mode.h"

namespace varur {

struct Blend {
  BlendMode mode = BlendMode::kNone;
  int param = 0;  // 0 to 255

  friend constexpr bool operator==(Blend, Blend) = default;
};

// The parameter and the channels are clamped to 0...255.
void SetBlendModeAndParam(BlendMode mode, int param);
Blend GetBlendModeAndParam();
void SetBrightnessColor(int red, int green, int blue);
Rgba GetBrightnessColor();

// Software drawing always takes the nearest pixel.
enum class Interpolation { kNearest = 0, kBilinear = 1, kAnisotropic = 2 };
void SetDrawInterpolationMode(Interpolation mode);
Interpolation GetDrawInterpolationMode();

// A blend graph weights each pixel of the graphs drawn after it by its own pixel at the same place.
struct BlendGraphParams {
  enum class Kind {
    kRatio = 0,  // hardware only
    kWipe = 1,   // what is darker than `border` is held back, with a soft edge of `borderRange` levels
    kPlain = 2,  // hardware only
  };

  Kind kind = Kind::kPlain;
  int ratio = 0;
  int border = 0;
  int borderRange = 0;

  friend constexpr bool operator==(const BlendGraphParams&, const BlendGraphParams&) = default;
};

// A handle of 0 or less ends the selection, as does deleting the graph. The values are clamped to 0...255.
int SelectBlendGraph(int graph, int border, int borderRange);
int SelectBlendGraphWithParams(int graph, BlendGraphParams params);

// Only hardware drawing heeds the rest. The enumerations are numbered as Direct3D 9's are.

// Added to the colour of every pixel; not clamped.
void SetDrawColorOffsetRGB(int red, int green, int blue);
Rgba GetDrawColorOffsetRGB();

enum class Comparison { kNever = 1, kLess, kEqual, kLessEqual, kGreater, kNotEqual, kGreaterEqual, kAlways };

struct AlphaTest {
  bool custom = false;  // otherwise the back end decides by the graph and the blend mode
  Comparison comparison = Comparison::kAlways;
  int reference = 0;  // 0 to 255

  friend constexpr bool operator==(AlphaTest, AlphaTest) = default;
};
void SetAlphaTestMode(AlphaTest test);

void SetFogEnableFlag(bool enabled);
void ApplyFogEnableToDevice();
void SetZBufferEnable3D(bool enabled);

enum class TextureAddress { kWrap = 1, kMirror, kClamp, kBorder };
inline constexpr int kSamplerCount = 16;
inline constexpr int kAllSamplers = -1;
void SetTextureAddressModes(TextureAddress u, TextureAddress v, int sampler);

// Draws what the back end and the model code still hold back.
void FlushDrawBatch();

}  // namespace varur
