/*
 * Draws small scenes through the library's own calls and checks the result at chosen pixels, many
 * of them just inside or outside an edge. One table ties a scene's name to its draw function and
 * to the colors expected afterwards. RenderScene paints the background, runs the draw function,
 * reads the target back and resets the library; ListWrongProbes then compares that picture with
 * the probes. The scenes share the library's global state, such as blend mode, brightness and
 * mask, and may leave it changed, along with graphs and fonts they never delete, so the reset is
 * what keeps them independent.
 */
#include "support/drawing/scenes.h"

#include <numbers>
#include <utility>

#include "media/font/draw_text.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_pixels.h"
#include "media/graphics/mask.h"
#include "media/graphics/soft_image.h"
#include "media/text/format.h"
#include "media/window/screen_mode.h"
#include "support/font_data/font_data.h"

namespace test {

using namespace varur;

namespace {

// No channel is 0 or 255 and no two are equal, so a color mixed with this background differs from
// a pure color, and swapped channels show up.
constexpr std::uint32_t kBack = 0x204060;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kTan = 0xC08040;
// For images with alpha alone. The other colors have a zero alpha byte, which means fully clear in
// such an image.
constexpr std::uint32_t kOpaque = 0xFF000000;

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr Mirror kMirrorX{.x = true};
constexpr Mirror kMirrorY{.y = true};

// Shapes and text take the screen's color code, while images take plain RGB. Just the three color
// channels are passed on, so the zero alpha byte of the constants does not matter here.
ColorCode Code(std::uint32_t rgb) {
  const Rgba color = RgbaFromArgb(rgb);
  return MakeScreenColorCode(color.red, color.green, color.blue);
}

// Red and green above, blue and white below.
int Quarters() { return CreateGraphFromBaseImageSimple(MakeQuarters(kRed, kGreen, kBlue, kWhite)); }

// Makes a new graph on each call. The scenes do not delete it; ResetDrawing does.
int Flat(Size size, std::uint32_t rgb) {
  return CreateGraphFromBaseImageSimple(MakeImage(size, [rgb](int, int) { return rgb; }));
}

// The graph is 16 x 16 and changes color at offset 8: drawn at {10, 10}, red ends at 17 and green
// starts at 18. At {-8, 88} its left half is off the screen. The derived rect reaches past the
// graph and is cut to 12 x 12, so {21, 61} is still white and {22, 61} is background.
void Plain() {
  const int graph = Quarters();
  DrawGraphAt({10, 10}, graph, false);
  DrawGraphAtF({40, 10}, graph, false);
  DrawGraphAt({-8, 88}, graph, false);
  DrawGraphMirrored({70, 10}, graph, false, kMirrorX);
  DrawGraphMirroredF({100, 10}, graph, false, kMirrorY);
  DrawGraphAt({10, 50}, DeriveGraphFromRect({4, 4, 99, 99}, graph), false);
}

void Transparency() {
  // The top left quarter is white with alpha 0, so the background must show there. The top right
  // is white at 128 / 255: its red becomes 255 * 0.502 + 32 * 0.498 = 144, the 0x90 of 0x90A0B0.
  const int alpha =
      CreateGraphFromBaseImageSimple(MakeQuarters(kWhite, 0x80000000 | kWhite, kOpaque | kRed, kOpaque, kFormatARGB32));
  // Without an alpha channel black is the transparent color: the top left quarter disappears when
  // drawn with true and is plain black with false.
  const int keyed = CreateGraphFromBaseImageSimple(MakeQuarters(0, kGreen, kBlue, kWhite));
  DrawGraphAt({10, 10}, alpha, true);
  DrawGraphAt({40, 10}, keyed, true);
  DrawGraphAt({70, 10}, keyed, false);
}

// A mirror acts inside the source rect, not on the whole graph. {4, 0, 16, 8} holds 4 columns of
// red and 8 of green; mirrored at x 40, green fills 40 to 47 and red 48 to 51. The last graph is
// drawn whole, so an earlier rect must leave nothing behind.
void SourceRects() {
  const int graph = Quarters();
  DrawGraphSourceRect({10, 10}, {4, 0, 16, 8}, graph, false);
  DrawGraphSourceRect({40, 10}, {4, 0, 16, 8}, graph, false, kMirrorX);
  DrawGraphSourceRect({70, 10}, {0, 4, 8, 16}, graph, false, kMirrorY);
  DrawGraphSourceRectF({10, 40}, {4, 8, 16, 16}, graph, false, kMirrorX);
  DrawGraphSourceRectStretchedF({40, 40, 80, 60}, {0, 0, 16, 8}, graph, false);
  DrawGraphAt({100, 70}, graph, false);
}

void Stretched() {
  DrawGraphStretched({8, 8, 56, 40}, Quarters(), false);
  // Edges in reverse order mirror the graph on both axes: red lands at the lower right and white
  // at the upper left.
  DrawGraphStretched({112, 40, 64, 8}, Quarters(), false);
  DrawGraphStretchedF({8, 56, 16, 64}, Quarters(), false);
  DrawGraphStretched({96, 64, 160, 128}, Quarters(), false);
}

// Positive angles turn clockwise, which takes red from the top left to the top right. The mirror
// comes before the turn: the third graph has green at {116, 20}, where turning first would put
// blue.
void Rotated() {
  const int graph = Quarters();
  DrawGraphRotatedF({24, 24}, 2, kQuarterTurn, graph, false);
  DrawGraphRotatedFastF({72, 24}, 2, static_cast<float>(kQuarterTurn / 2), graph, false);
  DrawGraphRotatedF({112, 24}, 1, kQuarterTurn, graph, false, kMirrorX);
}

// The second argument is the point of the graph, in its own unscaled pixels, that lands on the
// first. Scaling follows the graph's own axes before the turn: at 2 by 3 it becomes 32 x 48 and,
// turned, covers x 8 to 55 and y 50 to 81. A vertical mirror does not move the pivot, so the
// second graph still starts at y 8.
void Pivoted() {
  const int graph = Quarters();
  DrawGraphRotatedAxisScaled({12, 12}, {4, 4}, 1, 1, 0, graph, false);
  DrawGraphRotatedAxisScaled({48, 12}, {4, 4}, 2, 1, 0, graph, false, kMirrorY);
  DrawGraphRotatedAxisScaledFast({112, 8}, {0, 0}, 1, 1, static_cast<float>(kQuarterTurn), graph, false);
  DrawGraphRotatedAxisScaled({56, 50}, {0, 0}, 2, 3, kQuarterTurn, graph, false);
  DrawGraphRotatedAxisScaled({120, 50}, {0, 0}, 2, 3, kQuarterTurn, graph, false, kMirrorX);
}

// Corners are given clockwise from the graph's top left. The first shape is a parallelogram, the
// second a trapezoid, whose probes stay near its corners.
void FourCorners() {
  DrawGraphQuadF({{32, 8}, {64, 8}, {40, 56}, {8, 56}}, Quarters(), false);
  DrawGraphQuadF({{80, 20}, {108, 20}, {124, 80}, {64, 80}}, Quarters(), false);
}

void Tiled() {
  DrawGraphTiledInRect({8, 8, 56, 56}, {}, 1, 0, Quarters(), false);
  // Reversed edges name the same area and do not turn the tiles over. The shift of 24 is one and a
  // half tiles, so left and right halves trade places: {92, 28} is green instead of red.
  DrawGraphTiledInRect({120, 56, 72, 8}, {24, 0}, 1, 0, Quarters(), false);
  // Tiling starts from the middle of the rect. A tile is 32 pixels wide here, so a whole one
  // covers x 24 to 55 with half a tile on either side; starting at the left edge would make {48,
  // 68} blue, not red.
  DrawGraphTiledInRect({8, 60, 72, 92}, {}, 2, kQuarterTurn, Quarters(), false);
}

// Right and bottom edges are exclusive, filled or not: {8, 8, 24, 20} ends at {23, 19}. A wide
// line is centered on its path, so 5 pixels at x 90 cover 88 to 92.
void StraightShapes() {
  DrawRectangleShape({8, 8, 24, 20}, Code(kRed), true);
  DrawRectangleShape({32, 8, 48, 20}, Code(kGreen), false);
  DrawLineShape({56, 10}, {80, 10}, Code(kWhite));
  DrawLineShape({90, 8}, {90, 28}, Code(kBlue), 5);
  DrawLineShape({10, 40}, {50, 80}, Code(kWhite), 8);
  DrawTriangleShape({60, 40}, {90, 40}, {60, 70}, Code(kRed), true);
  DrawTriangleShape({95, 50}, {125, 50}, {95, 80}, Code(kGreen), false);
}

void RoundShapes() {
  DrawCircleShape({20, 20}, 12, Code(kRed), true);
  DrawCircleShape({60, 20}, 12, Code(kGreen), false);
  // A thickness above 1 wins over the fill flag: the probes expect a ring with an empty middle,
  // centered on the radius, from x 110 to 114.
  DrawCircleShape({100, 20}, 12, Code(kWhite), true, 5);
  DrawOvalShape({22, 65}, 18, 9, Code(kBlue), true);
  DrawOvalShape({60, 65}, 9, 20, Code(kWhite), false, 3);
  DrawOvalShape({100, 65}, 20, 10, Code(kRed), false, 5);
}

// A graph above and a rectangle below, in each mode at half strength.
void BlendModes() {
  using enum BlendMode;
  const int graph = Flat({12, 12}, kTan);
  // BlendModeProbes repeats this order and the step of 16, so a mode added here needs its color
  // there. kNone ignores the 128 and gives plain kTan. The last mode stays set until ResetDrawing.
  for (int x = 2; const BlendMode mode : {kNone, kAlpha, kAdd, kSubtract, kMultiply, kInvertSource, kMultiplyAlpha}) {
    SetBlendModeAndParam(mode, 128);
    DrawGraphAt({x, 10}, graph, false);
    DrawRectangleShape({x, 40, x + 12, 52}, Code(kTan), true);
    x += 16;
  }
}

void Brightness() {
  // The negative value counts as 0. For kTan that gives red 192, green 128 * 128 / 255 = 64 and
  // blue 0, hence 0xC04000.
  SetBrightnessColor(255, 128, -40);
  DrawGraphAt({10, 10}, Flat({16, 16}, kTan), false);
  DrawRectangleShape({40, 10, 56, 26}, Code(kWhite), true);
}

void Clipped() {
  // Reversed edges mean the same area as {20, 10, 60, 50}.
  SetDrawClipRect({60, 50, 20, 10});
  DrawGraphStretched({0, 0, 64, 64}, Quarters(), false);
  SetDrawClipRect({80, 10, 100, 30});
  DrawCircleShape({80, 10}, 60, Code(kWhite), true);
  // A clip rect without width lets nothing through, so the red rectangle must not appear.
  SetDrawClipRect({30, 30, 30, 200});
  DrawRectangleShape({0, 0, 128, 96}, Code(kRed), true);
  // Clearing ignores the empty clip rect still in force, and leaves black rather than kBack.
  ClearDrawTargetArea(Rect{80, 60, 100, 80});
}

void RenderTargets() {
  const int target = CreateDrawableScreenGraph({32, 32}, false);
  SetDrawTargetScreen(target);
  DrawRectangleShape({-50, -50, 500, 500}, Code(kTan), true);
  DrawGraphAt({16, 16}, Quarters(), false);
  // The target has to be released before it can serve as a graph below.
  SetDrawTargetScreen(kBackScreen);
  FillGraphRect(target, {0, 0, 8, 8}, {0, 255, 0, 255});
  DrawGraphAt({8, 8}, target, false);

  const int plain = CreateBlankGraph({16, 16});
  const int drawable = CreateDrawableScreenGraph({16, 16}, false);
  const int soft = CreateXrgb8SoftImage({16, 16});
  // The area is just where the quarters landed, at 8 + 16 = 24, so all three ways of copying must
  // give red at the top left and white at the bottom right.
  CopyDrawTargetRectToGraph({24, 24, 40, 40}, plain);
  CopyDrawTargetRectToGraph({24, 24, 40, 40}, drawable);
  CaptureScreenToSoftImage({24, 24, 40, 40}, soft);
  DrawGraphAt({8, 60}, plain, false);
  DrawGraphAt({38, 60}, drawable, false);
  DrawGraphAt({68, 60}, ConvertSoftImageToGraph(soft), false);
}

// The pattern brightens from left to right.
void BlendGraphs() {
  // Brightness is x * 4, from 0 to 252. At border 128 with range 64, x 4 has 16 and stays hidden,
  // while x 60 has 240 and is fully shown. Border 0 shows the whole graph and 255 hides it all.
  const int ramp = LoadBlendImageGraph(WritePng(
      "ramp.png", MakeImage({64, 16}, [](int x, int) { return static_cast<std::uint32_t>(x * 4 * 0x010101); })));
  const int white = Flat({64, 16}, kWhite);
  DrawGraphThroughBlendGraph({8, 4}, white, false, ramp, 0, 64);
  DrawGraphThroughBlendGraph({8, 24}, white, false, ramp, 128, 64);
  DrawGraphThroughBlendGraph({8, 44}, white, false, ramp, 255, 64);
  // Drawn the ordinary way, to show that the blend graph does not stay in force.
  DrawGraphAt({8, 64}, white, false);
}

// Only the blue of the mask's image holds drawing back, however little there is of it.
void Masks() {
  const int mask = CreateMaskFromImageFile(WritePng("mask.png", MakeQuarters(kBlue, kRed, kGreen, 0x000001)));
  SetupMaskScreen();
  ApplyMaskToMaskScreen({8, 8}, mask, MaskCombine::kCopy);
  ApplyMaskToMaskScreen({-8, 32}, mask, MaskCombine::kOr);
  DrawRectangleShape({0, 0, 32, 56}, Code(kWhite), true);

  // Now everything is held back, and kAnd opens just the quarters that the mask lets through. The
  // red one covers x 56 to 63, so {60, 10} gets the half-strength kTan while {44, 4} stays
  // background.
  ClearMaskScreenTo(true);
  ApplyMaskToMaskScreen({48, 8}, mask, MaskCombine::kAnd);
  SetBlendModeAndParam(BlendMode::kAlpha, 128);
  DrawGraphAt({40, 0}, Flat({32, 32}, kTan), false);
  SetBlendModeAndParam(BlendMode::kNone, 0);
  DrawLineShape({40, 60}, {80, 90}, Code(kWhite), 6);

  EnableMaskScreen(false);
  DrawRectangleShape({100, 8, 116, 24}, Code(kRed), true);
}

// The mask screen grows to a larger target: what it held stays where it was, the new part lets drawing through, and
// filling it covers the new part too. The target is shown shifted, so that both parts are seen.
void GrownMasks() {
  const int mask = CreateMaskFromImageFile(WritePng("mask.png", MakeQuarters(kBlue, 0, 0, kBlue)));
  SetupMaskScreen();
  ApplyMaskToMaskScreen({24, 16}, mask, MaskCombine::kCopy);
  const int wide = CreateDrawableScreenGraph({144, 104}, false);
  SetDrawTargetScreen(wide);
  // White must reach every pixel, so the mask is off for this one fill. The red that follows then
  // leaves white just where the mask holds.
  EnableMaskScreen(false);
  DrawRectangleShape({0, 0, 144, 104}, Code(kWhite), true);
  EnableMaskScreen(true);
  DrawRectangleShape({0, 0, 144, 104}, Code(kRed), true);
  // With everything held back, blue must appear nowhere: {136, 100} of the wide graph, seen at
  // {120, 92}, stays red.
  ClearMaskScreenTo(true);
  DrawRectangleShape({0, 0, 144, 104}, Code(kBlue), true);

  SetDrawTargetScreen(kBackScreen);
  EnableMaskScreen(false);
  DrawGraphAt({-16, -8}, wide, false);
}

// The filters that games use, above on loaded graphs and below on a capture of the screen.
void Filters() {
  const GraphFilter filters[] = {filter::Invert{}, filter::Hsb{.hue = 120},
                                 filter::Level{.afterMin = 64, .afterMax = 192}, filter::Gauss{8, 50}};
  for (int x = 8; const GraphFilter& filter : filters) {
    const int loaded = Quarters();
    const int capture = CreateDrawableScreenGraph({16, 16}, false);
    DrawGraphAt({x, 8}, loaded, false);
    // Reads the screen, so the unfiltered graph must already be drawn at this spot.
    CopyDrawTargetRectToGraph(Rect::At({x, 8}, {16, 16}), capture);
    FilterGraphInPlace(loaded, filter);
    FilterGraphInPlace(capture, filter);
    DrawGraphAt({x, 32}, loaded, false);
    DrawGraphAt({x, 56}, capture, false);
    x += 30;
  }
}

// The blur leaves 56.4 % of a pixel in place, so 21.8 % crosses an edge.
std::vector<Probe> FilterProbes() {
  std::vector<Probe> probes{{{8, 8}, kRed}};
  for (const int y : {32, 56}) {
    // Hue 120 turns red to green and blue to red; the level filter moves 0 to 64 and 255 to 192.
    // At {105, y}, the last red column, 21.8 % of green comes in: 255 * 0.218 is about 55, or
    // 0x37. The corner at {98, y} stays pure red, as nothing from outside the graph mixes in.
    probes.insert(probes.end(), {{{8, y}, 0x00FFFF},
                                 {{23, y + 15}, 0},
                                 {{38, y}, kGreen},
                                 {{38, y + 15}, kRed},
                                 {{68, y}, 0xC04040},
                                 {{98, y}, kRed},
                                 {{105, y}, 0xC73700},
                                 {{98, y + 8}, 0x3700C7}});
  }
  return probes;
}

// kTan at 128 / 255 over kBack, in the order of BlendModes.
std::vector<Probe> BlendModeProbes() {
  std::vector<Probe> probes;
  // x 8 is the middle of the first 12 pixel square, which starts at 2. Multiplying ignores the
  // strength: 32 * 192 / 255 = 24, or 0x18. The last mode goes only halfway there from the
  // background, to 28, or 0x1C.
  for (int x = 8; const std::uint32_t rgb : {kTan, 0x706050u, 0x808080u, 0x000040u, 0x182018u, 0x306090u, 0x1C303Cu}) {
    probes.insert(probes.end(), {{{x, 16}, rgb}, {{x, 46}, rgb}});
    x += 16;
  }
  return probes;
}

// Its "L" is 12 pixels square with strokes of 4, in the middle of 16.
int LetterFont(int bitsPerPixel, int edgeSize = 0) {
  // Eight rows hold just the upright stroke; the resize adds four full rows as the foot. Text
  // drawn at {8, 4} thus has ink from {10, 6} to {21, 17}.
  DataGlyph letter{U'L', std::vector<std::string>(8, "####........"), {2, 2}, 16};
  letter.rows.resize(12, "############");
  return CreateDataFont({bitsPerPixel, {letter}, {.height = 16, .cellWidth = 16}}, edgeSize);
}

void Text() {
  const int plain = LetterFont(1);
  DrawTextWithFont({8, 4}, "LL\nL", {Code(kWhite), plain});
  // An edge of 2 moves the letter by 2 both ways and widens its step from 16 to 20: the strokes
  // start at x 64 and 84, with blue on 62 and 63.
  DrawTextWithFont({60, 4}, "LL", {Code(kRed), LetterFont(1, 2), Code(kBlue)});
  DrawTextWithFont({8, 50}, "L", {Code(kRed), LetterFont(4, 2), Code(kBack)});
  DrawTextWithFont({34, 50}, "L", {Code(kGreen), LetterFont(8, 1), Code(kBack)});
  SetBrightnessColor(255, 0, 0);
  DrawTextWithFont({90, 50}, "L", {Code(kWhite), plain});
  SetBrightnessColor(255, 255, 255);
  SetBlendModeAndParam(BlendMode::kAlpha, 128);
  DrawTextWithFont({60, 50}, "L", {Code(kWhite), plain});
}

// Vertical text turns each letter a quarter clockwise and runs downward, with the next line to the
// left. The upright stroke ends up on top, so {21, 6} is white. Scaling also widens the edge: 2
// pixels become 4 at a horizontal scale of 2.
void TurnedText() {
  const int plain = LetterFont(1);
  const int edged = LetterFont(1, 2);
  DrawTextWithFont({8, 4}, "LL", {Code(kWhite), plain, 0, TextDirection::kVertical});
  DrawTextWithFont({28, 50}, "L\nL", {Code(kRed), edged, Code(kBlue), TextDirection::kVertical});
  DrawScaledTextWithFontF({40, 4}, {2, 2}, "L", {Code(kWhite), plain});
  DrawScaledTextWithFontW({80, 4}, {2, 1}, u"L", {Code(kRed), edged, Code(kBlue)});
  DrawRotatedTextWithFont({100, 80}, {}, {.angle = 2 * kQuarterTurn}, "LL", {Code(kWhite), plain});
  // Vertical text turned a quarter more, about the start of its line: the letter upside down, left of the point.
  DrawRotatedTextWithFont({124, 60}, {}, {.angle = kQuarterTurn}, "L",
                          {Code(kGreen), plain, 0, TextDirection::kVertical});
}

// clang-format off
const Scene kScenes[] = {
    {"plain", Plain,
     {{{10, 10}, kRed}, {{9, 10}, kBack}, {{10, 9}, kBack}, {{17, 17}, kRed}, {{18, 17}, kGreen}, {{17, 18}, kBlue},
      {{25, 25}, kWhite}, {{26, 25}, kBack}, {{25, 26}, kBack}, {{40, 10}, kRed}, {{0, 95}, kGreen}, {{8, 95}, kBack},
      {{70, 10}, kGreen}, {{85, 25}, kBlue}, {{100, 10}, kBlue}, {{115, 25}, kGreen},
      {{13, 53}, kRed}, {{14, 54}, kWhite}, {{21, 61}, kWhite}, {{22, 61}, kBack}}},
    {"transparency", Transparency,
     {{{12, 12}, kBack}, {{22, 12}, 0x90A0B0}, {{12, 22}, kRed}, {{42, 12}, kBack}, {{52, 12}, kGreen}, {{72, 12}, 0}}},
    {"source_rects", SourceRects,
     {{{9, 10}, kBack}, {{13, 10}, kRed}, {{14, 17}, kGreen}, {{14, 18}, kBack}, {{47, 12}, kGreen}, {{48, 12}, kRed},
      {{52, 12}, kBack}, {{72, 17}, kBlue}, {{72, 18}, kRed}, {{72, 22}, kBack}, {{12, 42}, kWhite}, {{20, 42}, kBlue},
      {{45, 55}, kRed}, {{75, 55}, kGreen}, {{115, 85}, kWhite}}},
    {"stretched", Stretched,
     {{{8, 8}, kRed}, {{30, 22}, kRed}, {{34, 22}, kGreen}, {{55, 39}, kWhite}, {{56, 39}, kBack}, {{66, 10}, kWhite},
      {{110, 10}, kBlue}, {{110, 38}, kRed}, {{9, 57}, kRed}, {{14, 62}, kWhite}, {{126, 94}, kRed}}},
    {"rotated", Rotated,
     {{{32, 16}, kRed}, {{32, 32}, kGreen}, {{16, 16}, kBlue}, {{16, 32}, kWhite}, {{72, 12}, kRed}, {{84, 24}, kGreen},
      {{60, 24}, kBlue}, {{72, 36}, kWhite}, {{58, 10}, kBack}, {{116, 20}, kGreen}, {{116, 28}, kRed}}},
    {"pivoted", Pivoted,
     {{{8, 8}, kRed}, {{7, 8}, kBack}, {{42, 10}, kBlue}, {{70, 22}, kGreen}, {{74, 22}, kBack}, {{108, 12}, kRed},
      {{100, 20}, kWhite}, {{44, 58}, kRed}, {{44, 74}, kGreen}, {{20, 58}, kBlue}, {{44, 86}, kBack},
      {{108, 58}, kGreen}, {{84, 74}, kBlue}}},
    {"four_corners", FourCorners,
     {{{34, 20}, kRed}, {{50, 20}, kGreen}, {{22, 44}, kBlue}, {{38, 44}, kWhite}, {{14, 14}, kBack}, {{83, 26}, kRed},
      {{105, 26}, kGreen}, {{72, 76}, kBlue}, {{116, 76}, kWhite}, {{68, 26}, kBack}}},
    {"tiled", Tiled,
     {{{28, 28}, kRed}, {{36, 28}, kGreen}, {{12, 12}, kRed}, {{52, 52}, kWhite}, {{7, 12}, kBack}, {{56, 12}, kBack},
      {{92, 28}, kGreen}, {{100, 28}, kRed}, {{48, 68}, kRed}, {{48, 84}, kGreen}, {{32, 68}, kBlue}, {{74, 68}, kBack}}},
    {"straight_shapes", StraightShapes,
     {{{8, 8}, kRed}, {{23, 19}, kRed}, {{24, 19}, kBack}, {{23, 20}, kBack}, {{32, 8}, kGreen}, {{47, 19}, kGreen},
      {{48, 14}, kBack}, {{33, 9}, kBack}, {{68, 10}, kWhite}, {{68, 11}, kBack}, {{87, 15}, kBack}, {{88, 15}, kBlue},
      {{92, 15}, kBlue}, {{93, 15}, kBack}, {{31, 58}, kWhite}, {{35, 55}, kBack}, {{68, 48}, kRed}, {{82, 62}, kBack},
      {{110, 50}, kGreen}, {{103, 58}, kBack}}},
    {"round_shapes", RoundShapes,
     {{{20, 20}, kRed}, {{31, 20}, kRed}, {{31, 31}, kBack}, {{72, 20}, kGreen}, {{60, 20}, kBack}, {{100, 20}, kBack},
      {{109, 20}, kBack}, {{110, 20}, kWhite}, {{114, 20}, kWhite}, {{115, 20}, kBack}, {{38, 65}, kBlue},
      {{22, 76}, kBack}, {{69, 65}, kWhite}, {{60, 45}, kWhite}, {{60, 65}, kBack}, {{120, 65}, kRed}, {{100, 75}, kRed},
      {{100, 70}, kBack}}},
    {"blend_modes", BlendModes, BlendModeProbes()},
    {"brightness", Brightness, {{{18, 18}, 0xC04000}, {{48, 18}, 0xFF8000}}},
    {"clipped", Clipped,
     {{{20, 10}, kRed}, {{19, 10}, kBack}, {{20, 9}, kBack}, {{34, 12}, kGreen}, {{59, 49}, kWhite}, {{60, 49}, kBack},
      {{59, 50}, kBack}, {{99, 29}, kWhite}, {{100, 29}, kBack}, {{80, 60}, 0}, {{100, 79}, kBack}}},
    {"render_targets", RenderTargets,
     {{{10, 10}, kGreen}, {{20, 20}, kTan}, {{24, 24}, kRed}, {{39, 39}, kWhite}, {{40, 39}, kBack}, {{8, 60}, kRed},
      {{23, 75}, kWhite}, {{38, 60}, kRed}, {{53, 75}, kWhite}, {{68, 60}, kRed}, {{83, 75}, kWhite}}},
    {"blend_graphs", BlendGraphs,
     {{{9, 10}, kWhite}, {{70, 10}, kWhite}, {{12, 30}, kBack}, {{68, 30}, kWhite}, {{9, 50}, kBack}, {{70, 50}, kBack},
      {{9, 70}, kWhite}}},
    {"masks", Masks,
     {{{7, 7}, kWhite}, {{8, 8}, kBack}, {{16, 8}, kWhite}, {{8, 16}, kWhite}, {{23, 23}, kBack}, {{24, 24}, kWhite},
      {{4, 36}, kWhite}, {{4, 44}, kBack}, {{44, 4}, kBack}, {{50, 10}, kBack}, {{60, 10}, 0x706050}, {{60, 75}, kBack},
      {{108, 16}, kRed}}},
    {"grown_masks", GrownMasks,
     {{{10, 10}, kWhite}, {{18, 10}, kRed}, {{10, 18}, kRed}, {{18, 18}, kWhite}, {{60, 40}, kRed}, {{120, 40}, kRed},
      {{60, 92}, kRed}, {{120, 92}, kRed}}},
    {"filters", Filters, FilterProbes()},
    {"text", Text,
     {{{10, 6}, kWhite}, {{9, 6}, kBack}, {{10, 5}, kBack}, {{14, 6}, kBack}, {{21, 17}, kWhite}, {{22, 17}, kBack},
      {{21, 18}, kBack}, {{26, 6}, kWhite}, {{10, 22}, kWhite}, {{64, 8}, kRed}, {{62, 10}, kBlue}, {{61, 10}, kBack},
      {{69, 10}, kBlue}, {{70, 10}, kBack}, {{84, 8}, kRed}, {{12, 54}, kRed}, {{37, 53}, kGreen}, {{92, 52}, kRed},
      {{62, 52}, 0x90A0B0}, {{66, 52}, kBack}}},
    {"turned_text", TurnedText,
     {{{21, 6}, kWhite}, {{22, 6}, kBack}, {{21, 5}, kBack}, {{10, 17}, kWhite}, {{19, 15}, kBack}, {{20, 23}, kWhite},
      {{43, 54}, kRed}, {{45, 56}, kBlue}, {{46, 56}, kBack}, {{23, 54}, kRed}, {{47, 12}, kWhite}, {{64, 28}, kWhite},
      {{60, 14}, kBack}, {{91, 10}, kRed}, {{86, 10}, kBlue}, {{104, 10}, kBack}, {{96, 76}, kWhite},
      {{88, 68}, kWhite}, {{89, 75}, kBack}, {{80, 76}, kWhite}, {{120, 52}, kGreen}, {{112, 47}, kGreen},
      {{112, 52}, kBack}, {{123, 52}, kBack}, {{115, 59}, kBack}}},
};
// clang-format on

void ResetDrawing() {
  // Deletes by kind, not by owner: a graph, font, mask or soft image that a caller made before
  // RenderScene is gone afterwards.
  ResetAllFonts();
  ReleaseMaskScreen();
  DeleteAllMaskHandles();
  DeleteAllSoftImages();
  DeleteAllGraphHandles();
  SetDrawTargetScreen(kBackScreen);
  SetBlendModeAndParam(BlendMode::kNone, 0);
  SetBrightnessColor(255, 255, 255);
}

}  // namespace

// The table is filled by code at program start, since its probes are partly computed; a static
// initializer elsewhere must not count on it.
std::span<const Scene> DrawingScenes() { return kScenes; }

Picture RenderScene(const Scene& scene) {
  // Drawn with whatever blend mode, brightness and target are current, so the first scene needs
  // the library in its default state.
  FillRectangleShape(Rect::At({}, GetScreenSizeOrDefault()), Code(kBack));
  scene.draw();
  Picture picture = ReadDrawTarget();
  // Back end and color depth are part of the name, so runs that differ in them do not overwrite
  // each other's pictures.
  KeepDrawTarget(
      Format("scene_%d_%dbit_%s", std::to_underlying(GetGraphicsApi()), GetScreenColorBitDepth(), scene.name));
  ResetDrawing();
  return picture;
}

// Gives one line for each probe that is off by more than the tolerance, and an empty string if all
// fit. A distance equal to the tolerance still passes.
std::string ListWrongProbes(const Scene& scene, const Picture& picture, int tolerance) {
  std::string report;
  for (const auto& [at, rgb] : scene.probes) {
    const std::uint32_t found = picture.At(at.x, at.y);
    if (ColorDistance(found, rgb) <= tolerance) continue;
    report += Format("%s at (%d, %d): %06X, not %06X\n", scene.name, at.x, at.y, found, rgb);
  }
  return report;
}

}  // namespace test
