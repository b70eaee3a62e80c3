// Filters: each reads a rectangle of a graph and writes a processed copy of it.
#pragma once

#include <variant>

#include "media/base/geometry.h"
#include "media/image/color.h"

namespace varur {

// Levels and alphas run from 0 to 255. `premultiplied` says that the source's colours are multiplied by its alpha.
namespace filter {

struct Mono {
  int cb = 0;  // -255 to 255
  int cr = 0;
};

struct Gauss {
  int pixelWidth = 8;  // 8, 16 or 32
  int strength = 0;    // in hundredths
};

struct DownScale {
  int divisor = 2;  // raised to 2, 4 or 8
};

struct BrightClip {
  enum class Compare { kLess, kGreater };

  Compare compare = Compare::kLess;
  int level = 0;
  bool fill = false;
  ColorCode fillColor = 0;
  int fillAlpha = 0;
  bool premultiplied = false;
};

struct BrightnessScale {
  int lower = 0;
  int upper = 255;
  bool premultiplied = false;
};

struct Hsb {
  // 1 gives every pixel the hue. 0 turns each pixel's own hue by it, within half a turn either way; any other kind
  // turns it forwards by up to a whole turn.
  int kind = 0;
  int hue = 0;         // in degrees
  int saturation = 0;  // 0 changes nothing, -255 takes all
  int brightness = 0;
  bool premultiplied = false;
};

struct Invert {
  bool premultiplied = false;
};

struct Level {
  int min = 0;
  int max = 255;
  int gammaPercent = 100;
  int afterMin = 0;
  int afterMax = 255;
  bool premultiplied = false;
};

struct TwoColor {
  int threshold = 0;
  ColorCode lowColor = 0;
  int lowAlpha = 0;
  ColorCode highColor = 0;
  int highAlpha = 0;
  bool premultiplied = false;
};

struct GradientMap {
  int gradientGraph = -1;
  bool reverse = false;
  bool premultiplied = false;
};

struct Replacement {
  ColorU8 target;
  ColorU8 replacement;
  bool premultiplied = false;
};

struct PremultipliedAlpha {};
struct InterpolatedAlpha {};

// Y is the first byte of the source's pixels; U and V are the first two of the chroma graph's. Without that graph they
// are the source's second and third, and the filter needs hardware drawing.
struct YuvToRgb {
  int chromaGraph = -1;  // the source's size, or a half or a quarter of it either way
  bool alphaInRightHalf = false;
  bool limitedRange = false;  // black is 16 and white 235
};

// The last four do nothing in software drawing.

struct Bicubic {
  Size result;
};

struct Lanczos3 {
  Size result;
};

// Ambient occlusion under the current projection, with Direct3D 11 only. The source holds a scene's normals in view
// space, mapped from -1...1 to 0...1. The result is the scene, tinted where it is hemmed in.
struct Ssao {
  int inputGraph = -1;  // the scene, with a depth buffer of more than 16 bits
  float radius = 0;
  float minDistance = 0;  // only surfaces this much nearer than a sample occlude it,
  float maxDistance = 0;  // and none that are nearer still than this
  float strength = 0;
  ColorCode tint = 0;
  float tintRatio = 0;
};

// With Direct3D 11 only.
struct FloatColorScale {
  ColorF scale;
  ColorF preAdd;
};

}  // namespace filter

using GraphFilter =
    std::variant<filter::Mono, filter::Gauss, filter::DownScale, filter::BrightClip, filter::BrightnessScale,
                 filter::Hsb, filter::Invert, filter::Level, filter::TwoColor, filter::GradientMap, filter::Replacement,
                 filter::PremultipliedAlpha, filter::InterpolatedAlpha, filter::YuvToRgb, filter::Bicubic,
                 filter::Lanczos3, filter::Ssao, filter::FloatColorScale>;

// Sources are graphs or shadow maps; a destination may also be kBackScreen. These return 0, also when clipping leaves
// nothing to do, or -1.
int FilterGraphInPlace(int graph, const GraphFilter& filter);
int FilterGraphToGraph(int source, int destination, const GraphFilter& filter);
int FilterGraphRectToGraph(int source, const Rect& rect, int destination, Point to, const GraphFilter& filter);

}  // namespace varur
