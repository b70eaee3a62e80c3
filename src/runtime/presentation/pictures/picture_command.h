// What events can ask of a picture. The numbers of the enumerations are the ones that games store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "media/base/geometry.h"

namespace kest {

using varur::Point;

// The point of a picture that its position names.
enum class Anchor : std::int16_t { kTopLeft, kCenter, kBottomLeft, kTopRight, kBottomRight, kTopCenter, kBottomCenter };

enum class PictureBlend { kAlpha, kAdd, kSubtract, kMultiply, kInvert, kKeep = 15 };

// In place of a pattern, opacity, zoom or angle: leave it as it is.
inline constexpr int kKeepValue = -1'000'000;

// A colour word is 0xRRGGBB with each channel in percent, or has this bit set to leave the colour as it is.
inline constexpr int kKeepColor = 1 << 24;
inline constexpr int kNeutralColor = 100 << 16 | 100 << 8 | 100;

// Top-left, top-right, bottom-left, bottom-right.
using Corners = std::array<Point, 4>;

// What a picture is to look like after `frames`, which are counted at 60 a second.
struct PictureLook {
  int pattern = kKeepValue;  // The part of a divided image, from 1.
  int opacity = kKeepValue;  // 0 to 255.
  PictureBlend blend = PictureBlend::kKeep;
  int zoomX = kKeepValue;  // In percent.
  int zoomY = kKeepValue;
  int angle = kKeepValue;  // In tenths of a degree.
  int color = kKeepColor;
  int frames = 0;
};

struct PictureShow {
  enum class Kind {
    kImage,       // `name` is a file or a capture, perhaps behind a "<CUT/X10-30/Y0-20>".
    kFourCorner,  // The same, stretched onto `corners`.
    kFigure,      // A keyword such as "<SQUARE>", or the file of a 3 x 3 frame.
    kText,        // Compiled text.
  };

  Kind kind = Kind::kImage;
  std::string name{};
  varur::Size divisions{1, 1};  // Parts across and down; of a figure, its size in pixels.
  Point position{};
  Corners corners{};
  bool relative = false;     // To where the picture is.
  bool mapRelative = false;  // The position is on the screen now, and from then on scrolls with the map.
  bool tiledFrame = false;
  Anchor anchor = Anchor::kTopLeft;
  PictureLook look{};
};

// Positions are the picture's own: map pixels for one that scrolls with the map. One kept zoom keeps both.
struct PictureMove {
  std::variant<Point, Corners> to{};  // Corners make an image a four-corner picture; others take only the first.
  bool relative = false;
  PictureLook look{};
};

struct PictureErase {
  int frames = 0;
  int color = kKeepColor;
};

using PictureCommand = std::variant<PictureShow, PictureMove, PictureErase>;

// The comments give the three values. A colour's channels run from -200 to 200.
enum class PictureEffectCode {
  kFlash = 0,           // red, green, blue
  kTone = 1,            // red, green, blue
  kShift = 2,           // x, y
  kShake = 3,           // x, y, swings (100000 and more never end)
  kZoomAboutPoint = 4,  // x, y, percent
  kColorSwing = 5,      // red, green, blue
  kColorSaw = 6,        // red, green, blue
  kBreathe = 7,         // x percent, y percent, frames of rest
  kPatternsOnce = 8,    // from, to
  kPatternsLoop = 9,    // from, to
  kPatternsSwing = 10,  // from, to
  kPivotOffset = 11,    // x, y
  kZoomFactor = 12,     // x percent, y percent
  kExtraAngle = 13,     // tenths of a degree
  kExtraOpacity = 14,   // opacity
  kCopyFrom = 15,       // picture number
  kMoveFrom = 16,       // picture number
  kPulse = 17,          // red, green, blue
  kMovieSpeed = 18,     // percent; 0 pauses
  kMoviePosition = 19,  // milliseconds
  kMovieVolume = 20,    // percent
  kTurnHue = 21,        // hue, saturation, brightness
  kSetHue = 22,         // hue, saturation, brightness
  kBlur = 23,           // strength
  kInvert = 24,
  kResetEffects = 25,
  kLevels = 26,  // input low, input high, output low; the frames are the output high
  kRemoveFilters = 27,
  kThroughMask = 1001,
  kWithoutMask = 1002,
};

struct PictureEffect {
  PictureEffectCode code{};
  int value1 = 0;
  int value2 = 0;
  int value3 = 0;
  int frames = 0;
};

enum class PictureProperty {
  kX = 0,
  kY = 1,
  kWidth = 2,
  kHeight = 3,
  kPattern = 4,
  kOpacity = 5,
  kAngle = 6,
  kZoom = 7,
  kUnderMouse = 8,
  kInUse = 9,
  kTextComplete = 10,
  kZoomX = 11,
  kZoomY = 12,
  kFirstCorner = 13,  // x and y of each of the four, in turn.
  kLastCorner = 20,
  kMoviePosition = 21,
  kMovieLength = 22,
};

}  // namespace kest
