/*
 * Turns picture keywords into shapes and gradients, and draws them and nine-part frames to fill a
 * rectangle. ReadKeyword sets the kind, the parameter and the filling, and Draw later depends on
 * these three alone. What the parameter means depends on the kind: a direction for a triangle, six
 * decimal digits for a gradient. Frames take no keyword: DrawFramePicture gets its parts and style
 * from the caller.
 */
#include "runtime/presentation/pictures/figure.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "runtime/catalogue/messages.h"
#include "runtime/presentation/pictures/tween.h"
#include "runtime/support/errors.h"
#include "runtime/support/game_profile.h"
#include "runtime/support/text_operations.h"

namespace kest {
namespace {

using varur::Rect;

// In the order of the words in ReadPointing, which turns an index into one of these by adding
// kDown.
enum Pointing { kDown = 1, kLeft, kRight, kUp };

constexpr std::size_t kGradientKeywordLength = std::string_view("<GRADX-999-000>").size();
// Nine steps make 261, so ColorOfDigits has to cut the top level down to 255.
constexpr int kLevelsPerDigit = 29;

// After an unknown word `pointing` keeps its value. If that is still the -1 of a new figure,
// DrawTriangle draws nothing.
void ReadPointing(std::string_view keyword, int& pointing) {
  constexpr std::array<std::string_view, 4> kWords = {"<TRI-DOWN>", "<TRI-LEFT>", "<TRI-RIGHT>", "<TRI-UP>"};
  const auto word = std::ranges::find_if(kWords, [&](std::string_view each) { return keyword.starts_with(each); });
  if (word != kWords.end()) {
    pointing = kDown + static_cast<int>(word - kWords.begin());
  } else {
    ShowErrorWindow(GetMessageText("[ピクチャ表示] <TRI-??\?>で入力可能な???は DOWN,LEFT,RIGHT,UP のみです"), keyword,
                    GetErrorLocationText());
  }
}

// The first line ends in the word "FileName" itself, not in the name; the name is not shown.
void ReportUnknownKeyword() {
  ShowErrorWindow(
      std::string(GetMessageText("[ピクチャ表示]対応する図形モードがありません　＞　")).append("FileName"),
      GetMessageText(
          "選択例一覧=>[<SQUARE><LINE><TRI-?\?>(?\?=UP/DOWN/LEFT/RIGHT) <CIRCLE><GRADX-999-000><GRADY-911-119>]"),
      GetErrorLocationText());
}

Point Middle(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The base is the whole side opposite the tip, and the tip is the middle of the side that it
// points to.
void DrawTriangle(const Rect& r, int pointing, varur::ColorCode color, bool filled) {
  const auto draw = [&](Point a, Point b, Point tip) { varur::DrawTriangleShape(a, b, tip, color, filled); };
  switch (pointing) {
    case kDown: return draw({r.left, r.top}, {r.right, r.top}, {Middle(r).x, r.bottom});
    case kLeft: return draw({r.right, r.top}, {r.right, r.bottom}, {r.left, Middle(r).y});
    case kRight: return draw({r.left, r.top}, {r.left, r.bottom}, {r.right, Middle(r).y});
    case kUp: return draw({r.left, r.bottom}, {r.right, r.bottom}, {Middle(r).x, r.top});
    default: return;
  }
}

// Reads only the last three digits, as red, green and blue: 911119 gives the levels of 119, which
// are 29, 29 and 255.
Rgb ColorOfDigits(int digits) {
  const auto level = [&](int place) { return std::clamp(digits / place % 10 * kLevelsPerDigit, 0, 255); };
  return {level(100), level(10), level(1)};
}

// In stripes one game pixel thick, of which only those on the screen are drawn.
void DrawGradient(const Rect& r, int digits, bool horizontal) {
  // The upper three of the six digits are the first colour and the lower three the last: 999119
  // splits into 999 and 119.
  const Rgb first = ColorOfDigits(digits / 1000);
  const Rgb last = ColorOfDigits(digits);
  const int begin = horizontal ? r.left : r.top;
  const int end = horizontal ? r.right : r.bottom;
  const auto stripe = [&](int from, int to, Rgb color) {
    varur::DrawRectangleShape(horizontal ? Rect{from, r.top, to, r.bottom} : Rect{r.left, from, r.right, to},
                              varur::MakeScreenColorCode(color.red, color.green, color.blue), true);
  };

  const int step = DrawScale();
  const int count = std::abs(end - begin) / step;
  const int visibleEnd = std::min(count, ((horizontal ? ScreenWidth() : ScreenHeight()) - begin) / step + 1);
  // Stripes before the screen's edge are skipped: with a beginning of -10 and a step of 2, drawing
  // starts at stripe 5. The colour still depends on the stripe's place in the whole, so the
  // clipping does not shift the gradient.
  for (int i = std::max(-begin / step, 0); i < visibleEnd; ++i) {
    stripe(begin + i * step, begin + (i + 1) * step, Interpolate(first, last, {i, count}));
  }
  // Covers what the whole stripes leave over: a length of 7 with a step of 2 has 3 stripes and 1
  // pixel more.
  stripe(begin + count * step, end, last);
}

}  // namespace

bool Figure::ReadKeyword(std::string_view keyword) {
  // The digits are read from fixed places, so a gradient keyword of any other length is reported
  // as unknown.
  const bool gradientLength = keyword.size() == kGradientKeywordLength;
  if (keyword.starts_with("<SQUARE>")) {
    kind = Kind::kRectangle;
  } else if (keyword.starts_with("<LINE>")) {
    kind = Kind::kLine;
  } else if (keyword.starts_with("<CIRCLE>")) {
    kind = Kind::kEllipse;
  } else if (keyword.starts_with("<TRI-")) {
    kind = Kind::kTriangle;
    // A wrong direction is reported, but the keyword still counts as a triangle and the result is
    // true.
    ReadPointing(keyword, param);
  } else if (gradientLength && (keyword.starts_with("<GRADX-") || keyword.starts_with("<GRADY-"))) {
    kind = keyword.starts_with("<GRADX-") ? Kind::kGradientX : Kind::kGradientY;
    // The digits stand at places 7 to 9 and 11 to 13, so "<GRADX-911-119>" gives 911119.
    param = TextToInt(std::string(keyword.substr(7, 3)).append(keyword.substr(11, 3)));
  } else {
    ReportUnknownKeyword();
    return false;
  }
  const bool hasOutline = kind == Kind::kRectangle || kind == Kind::kEllipse || kind == Kind::kTriangle;
  // FRAME may stand anywhere in the keyword. Lines and gradients have no outline form and stay
  // filled.
  filled = !(hasOutline && keyword.contains("FRAME"));
  return true;
}

void Figure::Draw(const Rect& corners) const {
  const varur::ColorCode white = varur::MakeScreenColorCode(255, 255, 255);
  switch (kind) {
    case Kind::kNone: break;
    case Kind::kRectangle: varur::DrawRectangleShape(corners, white, filled); break;
    case Kind::kLine: varur::DrawLineShape(corners.Origin(), {corners.right, corners.bottom}, white); break;
    case Kind::kEllipse:
      // Reversed corners give a negative width or height, which must not reach the radii.
      varur::DrawOvalShape(Middle(corners), std::abs(corners.Width()) / 2, std::abs(corners.Height()) / 2, white,
                           filled);
      break;
    case Kind::kTriangle: DrawTriangle(corners, param, white, filled); break;
    case Kind::kGradientX: DrawGradient(corners, param, true); break;
    case Kind::kGradientY: DrawGradient(corners, param, false); break;
  }
}

void DrawFramePicture(const DividedGraphic& parts, const Rect& area, const FrameStyle& style) {
  const auto [width, height] = style.partSize;
  // A size of 0 would divide by zero in the tile offset below.
  if (width < 1 || height < 1) return;
  const int scale = DrawScale();
  // The grid lines between the parts: an area from 0 to 100 with parts 16 wide gives 0, 16, 84 and
  // 100.
  const std::array xs = {area.left, area.left + width, area.right - width, area.right};
  const std::array ys = {area.top, area.top + height, area.bottom - height, area.bottom};
  // Centres the tiling, so that both ends are cut alike: the 68 pixels between 16 and 84 give 68 %
  // 32 / 2, or 2.
  const Point tileOffset{(xs[2] - xs[0]) % (2 * width) / 2, (ys[2] - ys[0]) % (2 * height) / 2};

  // Parts are numbered along the rows, so the corners come first, then the left and right edges,
  // the top, the middle and the bottom. Where parts overlap in a small area, the later ones cover
  // the earlier.
  for (const int part : {0, 2, 6, 8, 3, 5, 1, 4, 7}) {
    const int column = part % kFrameCells.across;
    const int row = part / kFrameCells.across;
    const bool spansX = column == 1;
    const bool spansY = row == 1;
    const Rect rect{xs[column] * scale, ys[row] * scale, xs[column + 1] * scale, ys[row + 1] * scale};
    if (style.tiled && (spansX || spansY)) {
      varur::DrawGraphTiledInRect(rect, {spansX ? tileOffset.x : 0, spansY ? tileOffset.y : 0}, scale,
                                  spansX && spansY ? style.tileAngle : 0, parts.Cell(part), true);
    } else {
      varur::DrawGraphStretchedF(varur::ToFloat(rect), parts.Cell(part), true);
    }
  }
}

}  // namespace kest
