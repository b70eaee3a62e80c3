// The filters and blends in software drawing, to the last bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>

#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_load.h"
#include "support/drawing/filtering.h"

namespace varur::filter {
namespace {

using test::MakeAlphaGraph;
using test::Pixels;
using test::ReadGraph;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Alpha 0x77, red 0xC0, green 0x80 and blue 0x40 all differ, so a filter that mixes up two
// channels cannot pass by luck.
constexpr std::uint32_t kTan = 0x77C08040;

// Filters run in place on a fresh graph whose height follows from the width and the number of
// pixels. Pixels are written as 0xAARRGGBB, alpha first.
class Filters : public testing::Test {
 protected:
  static Pixels Filtered(int width, const Pixels& pixels, const GraphFilter& filter) {
    const int graph = MakeAlphaGraph(width, pixels);
    EXPECT_EQ(FilterGraphInPlace(graph, filter), 0);
    return ReadGraph(graph);
  }

  test::RunningGraphics graphics_;
};

TEST_F(Filters, ChangeSinglePixels) {
  using enum BrightClip::Compare;
  const ColorCode red = MakeScreenColorCode(255, 0, 0);
  const ColorCode blue = MakeScreenColorCode(0, 0, 255);
  // The brightness of kTan is 139, as the BrightClip cases at 139 and 140 show. Across four
  // columns that picks 139 * 4 / 256 = 2, the pixel 0x80FF0000, and in reverse column 1. The
  // pixel's own alpha is replaced by the gradient's. No case expects a value from the second row.
  const int gradient = MakeAlphaGraph(4, {0x11000000, 0x22000000, 0x80FF0000, 0x44000000, 1, 2, 3, 4});
  // Each row pairs a filter with one pixel before and after. Full white often ends as 0xFE because
  // 255 * 255 / 256 is cut to 254. Where a filter has a flag for premultiplied colours, the limit
  // is the alpha and not 255: inverting 0x80402000 gives 0x80 - 0x40 = 0x40, 0x80 - 0x20 = 0x60
  // and 0x80 - 0 = 0x80.
  const struct {
    // Numbers beyond their range are cut and not wrapped: an alpha of 999 is stored as 0xFF, and a
    // hue turn of 240 in kind 0 gives the same result as 180.
    GraphFilter filter;
    std::uint32_t before;
    // Division has its own edge cases here. InterpolatedAlpha turns 0x40 at alpha 0x80 into 64 *
    // 255 / 128 = 127, stops 0xFF at 255, and gives 0 when alpha is 0. Level with equal limits of
    // 128 becomes a step: 0x80 and 0x81 go to 0xFE and 0x7F goes to 0.
    std::uint32_t after;
  } cases[] = {
      {Mono{}, kWhite, 0xFFFEFEFE},
      {Mono{60, 0}, kTan, 0x778B81C0},
      {Mono{0, 60}, kTan, 0x77B5768B},
      {Mono{INT_MAX, INT_MIN}, 0xFF000000, 0xFF002FE1},
      {Invert{}, kTan, 0x773F7FBF},
      {Invert{true}, 0x80402000, 0x80406080},
      {PremultipliedAlpha{}, kWhite, 0xFFFEFEFE},
      {PremultipliedAlpha{}, 0x80FF4000, 0x807F2000},
      {InterpolatedAlpha{}, 0x80FF4000, 0x80FF7F00},
      {InterpolatedAlpha{}, 0x00FFFFFF, 0},
      {BrightClip{kLess, 140, true, red, 128}, kTan, 0x80FF0000},
      {BrightClip{kLess, 139, true, red, 128}, kTan, kTan},
      {BrightClip{kGreater, 139, true, red, 999}, kTan, 0xFFFF0000},
      {BrightClip{kGreater, 200, true, red, 128, true}, 0x40404040, 0x80800000},
      {TwoColor{128, red, 1, blue, 2}, 0xFF808080, 0x01FF0000},
      {TwoColor{127, red, 1, blue, 2}, 0xFF808080, 0x020000FF},
      {TwoColor{INT_MAX, red, 1, blue, 2}, kWhite, 0x01FF0000},
      {TwoColor{200, red, 1, blue, 128, true}, 0x40404040, 0x80000080},
      {GradientMap{gradient}, kTan, 0x80FF0000},
      {GradientMap{gradient, true}, kTan, 0x22000000},
      {GradientMap{gradient, false, true}, 0x80505050, 0x80800000},
      {Replacement{ColorU8::FromArgb(kTan), {4, 3, 2, 1}}, kTan, 0x01020304},
      {Replacement{ColorU8::FromArgb(kTan), {4, 3, 2, 1}}, 0x78C08040, 0x78C08040},
      {Replacement{ColorU8::FromArgb(0x80FF7F00), {255, 0, 0, 64}, true}, 0x80804000, 0x40000040},
      {Level{}, 0x10FF0000, 0x10FE0000},
      {Level{40, 200, 200, 20, 220}, kTan, 0x77D5A660},
      {Level{128, 128}, 0xFF81807F, 0xFFFEFE00},
      {Level{0, 255, -5, 200, 100}, kTan, 0x77646464},
      {Hsb{0, 180}, 0xFFFF0000, 0xFF00FDFD},
      {Hsb{0, 240}, 0xFFFF0000, 0xFF00FDFD},
      {Hsb{1, 360}, 0xFF0000FF, 0xFFFD0000},
      {Hsb{1, 200}, kTan, 0x774095BF},
      {Hsb{0, -100, 20, 60}, kTan, 0x77C958DF},
      {Hsb{0, 70, -90, -60}, 0xFF40C080, 0xFF415781},
      {Hsb{0, 130}, 0xFF8040C0, 0xFFBF9540},
      {Hsb{1, 90, 255}, 0xFF505050, 0xFF505050},
      {Hsb{2, 200}, 0xFF00FF00, 0xFFFD00A8},  // green's hue turned by 200 degrees, which kind 0 would cut to 180
      {Hsb{2, -30}, 0xFF00FF00, 0xFF00FD00},
      {Hsb{.brightness = 258}, 0xFFFF0000, 0xFFFEFEFE},
      {Hsb{.brightness = INT_MIN}, kTan, 0x77000000},
      {Hsb{0, 180, 0, 0, true}, 0x80800000, 0x80007E7E},
      {BrightnessScale{64, 160}, kTan, 0x77D4A97E},
      {BrightnessScale{160, 64}, kTan, 0x777E552A},
      {BrightnessScale{0, 252}, 0xFFFFFF00, 0xFFFFFF00},
      {BrightnessScale{300, 300}, kWhite, 0xFFFEFEFE},
      {Bicubic{{1, 1}}, kTan, kTan},
  };
  for (const auto& c : cases) {
    const std::uint32_t found = Filtered(1, {c.before}, c.filter)[0];
    // The distance from the start of the table gives the row number, since the cases have no
    // names.
    EXPECT_EQ(found, c.after) << "case " << &c - cases << ": " << std::hex << found;
  }
}

TEST_F(Filters, BrightClipWithoutFillLetsTheDestinationShowThrough) {
  const int destination = MakeAlphaGraph(3, {1, 2, 3});
  // The source lands one pixel to the right. White is brighter than 200 and is copied over the 2,
  // while kTan at 139 is clipped, and without a fill colour the 3 beneath it stays.
  EXPECT_EQ(FilterGraphRectToGraph(MakeAlphaGraph(2, {kWhite, kTan}), {0, 0, 2, 1}, destination, {1, 0},
                                   BrightClip{.level = 200}),
            0);
  EXPECT_EQ(ReadGraph(destination), (Pixels{1, kWhite, 3}));
}

// One direction of the blur, a byte at a time. The result is transposed.
Pixels BlurPlainly(const Pixels& pixels, int width, int weightCount, float variance) {
  // One weight for each step away from the centre, following the bell curve exp(-k * k / (2 *
  // variance)). Weight 0 belongs to the pixel itself.
  std::vector<float> weights;
  float side = 0;
  for (int k = 0; k < weightCount; ++k)
    weights.push_back(static_cast<float>(std::exp(double{-0.5f * float(k * k) / variance})));
  // Summed in float and in this order, because another order could round differently and the
  // comparison is exact.
  for (int k = 1; k < weightCount; ++k) side += weights[k];
  // Weights become fractions of 65536, cut downwards. The divisor counts the side weights twice,
  // for left and right. With a variance of 0.01 the first side weight is about 2e-22, so the
  // centre gets the full 65536 and the image comes out unchanged.
  const auto fixed = [&](int k) { return static_cast<int>(weights[k] / (weights[0] + 2 * side) * 65536); };

  const int height = static_cast<int>(pixels.size()) / width;
  Pixels result(pixels.size());
  for (int i = 0; i < width * height * 4; ++i) {
    // Counts bytes and not pixels: i = 6 is the third byte of pixel 1, which gives a shift of 16.
    const int shift = i % 4 * 8, x = i / 4 % width, y = i / 4 / width;
    const auto p = [&](int by) {
      // Positions beyond either end repeat the edge pixel, so a row of one pixel can still be
      // blurred.
      return static_cast<int>(pixels[y * width + std::clamp(x + by, 0, width - 1)] >> shift & 0xFF);
    };
    int sum = 0;
    // Each weight covers two neighbouring pixels on each side: k = 1 takes offsets 1 and 2, k = 2
    // takes 3 and 4. Four weights therefore reach 6 pixels to each side and sixteen reach 30.
    for (int k = 1; k < weightCount; ++k) sum += fixed(k) * (p(1 - 2 * k) + p(-2 * k) + p(2 * k - 1) + p(2 * k));
    // The shift by one turns each pair of pixels into its average. Writing to x * height + y swaps
    // rows and columns, so running the function twice blurs both directions and restores the
    // layout. The result must start as zeros, since each byte is merged in with an or.
    result[x * height + y] |= static_cast<std::uint32_t>((fixed(0) * p(0) + (sum >> 1)) >> 16) << shift;
  }
  return result;
}

TEST_F(Filters, GaussMatchesThePlainSumsAtEverySize) {
  // A single column, a single row, and an image larger than the reach of the widest blur.
  for (const Size size : {Size{1, 9}, {7, 1}, {45, 38}}) {
    Pixels pixels(size.width * size.height);
    // A simple generator gives the same noise on every run, relying on unsigned arithmetic to
    // wrap. Where its state divides by 5 the pixel is white instead, which mixes in the highest
    // value of every channel.
    for (std::uint32_t bits = 1; std::uint32_t& pixel : pixels)
      pixel = (bits = bits * 1664525 + 1013904223) % 5 ? bits : kWhite;
    // Pairs a requested width with the number of weights it should use. Widths outside the range
    // still work: -3 gets the smallest blur and 100 the widest.
    for (const auto [pixelWidth, count] : {std::array{-3, 4}, {10, 8}, {100, 16}}) {
      for (const int strength : {1, 5, 50, 2720, INT_MAX}) {
        const float variance = static_cast<float>(strength) / 100;
        // The first pass returns the image on its side, so the second takes the height as its
        // width.
        const Pixels expected =
            BlurPlainly(BlurPlainly(pixels, size.width, count, variance), size.height, count, variance);
        EXPECT_EQ(Filtered(size.width, pixels, Gauss{pixelWidth, strength}), expected) << pixelWidth << ' ' << strength;
      }
    }
    // A negative strength changes nothing.
    EXPECT_EQ(Filtered(size.width, pixels, Gauss{32, -100}), pixels);
  }
}

TEST_F(Filters, DownScaleAveragesWholeBlocksAndClearsWhatItRead) {
  // A factor of -1 works as 2. The first two columns form one whole block of a black and three
  // white pixels, so each colour is 255 * 3 / 4 = 191, or 0xBF. The third column fills no block
  // and is left out, and every pixel but the result is cleared.
  EXPECT_EQ(Filtered(3, {0xFF000000, kWhite, kTan, kWhite, kWhite, kTan}, DownScale{-1}),
            (Pixels{0xFFBFBFBF, 0, 0, 0, 0, 0}));
  // One pixel is less than a block of 8, so there is no result to write, but the pixel is cleared
  // all the same.
  EXPECT_EQ(Filtered(1, {kTan}, DownScale{8}), Pixels{0});

  const int source = MakeAlphaGraph({100, 100}, [](int x, int y) { return x << 8 | y; });
  const int destination = MakeAlphaGraph(3, {7, 7, 7});
  // A factor of 3 works as 4. The first block spans x 8 to 11 and y 20 to 23, whose averages 9.5
  // and 21.5 are cut to 9 and 21. The next block starts at x = 12 and averages 13. The destination
  // has room for just these two.
  EXPECT_EQ(FilterGraphRectToGraph(source, {8, 20, 100, 100}, destination, {1, 0}, DownScale{3}), 0);
  EXPECT_EQ(ReadGraph(destination), (Pixels{7, 9 << 8 | 21, 13 << 8 | 21}));
  // Index 2008 is x = 8, y = 20, the first pixel that was read. It is intact because the result
  // went to another graph.
  EXPECT_EQ(ReadGraph(source)[2008], 8u << 8 | 20);
}

// A palette graph takes the painted rectangle, and then the result, as it takes any image without a palette: each
// pixel becomes an index and the palette is rebuilt from the image's, which has no colours. Nothing is left but black.
TEST_F(Filters, DownScaleClearsAPaletteGraphThatItDrawsOn) {
  Palette palette{};
  palette[1] = MakeColorU8(255, 255, 255, 0);
  palette[2] = MakeColorU8(0, 128, 255, 0);
  BaseImage indexed = AllocBaseImage({4, 2}, PaletteFormat(palette, false)).value();
  // An indexed image has one byte for each pixel, so a row of four pixels is four bytes.
  for (int y = 0; y < 2; ++y) std::ranges::fill(std::span(indexed.Row(y), 4), std::byte{1});
  indexed.Row(0)[3] = std::byte{2};
  const int graph = CreateGraphFromBaseImageSimple(indexed);
  // Makes sure that the graph really shows its palette colours first, or the black below would
  // prove nothing. The entries have alpha 0 but read back as opaque.
  ASSERT_EQ(ReadGraph(graph), (Pixels{kWhite, kWhite, kWhite, 0xFF0080FF, kWhite, kWhite, kWhite, kWhite}));

  EXPECT_EQ(FilterGraphInPlace(graph, DownScale{2}), 0);
  EXPECT_EQ(ReadGraph(graph), Pixels(8, 0xFF000000));
}

TEST_F(Filters, YuvTakesEachPixelsChromaFromItsBlock) {
  // The low byte and the one above it hold the two colour differences, with 0x80 as neutral.
  // Raising the upper one to 0xFF adds red and takes away green: 255 - 0.714 * 127 is about 164,
  // or 0xA4.
  constexpr std::uint32_t kGrey = 0x8080, kRedder = 0xFF80;
  // Five pixels over two chroma pixels make blocks of 5 / 2 = 2. The fifth pixel would need a
  // third chroma pixel and takes the last one instead.
  EXPECT_EQ(Filtered(5, {128, 0, 255, 255, 255}, YuvToRgb{MakeAlphaGraph(2, {kGrey, kRedder})}),
            (Pixels{0xFF808080, 0xFF000000, 0xFFFFA4FF, 0xFFFFA4FF, 0xFFFFA4FF}));

  const int luma = MakeAlphaGraph(4, {10, 20, 30, 40});
  const int chroma = MakeAlphaGraph(2, {kGrey, kRedder});
  const int picture = MakeAlphaGraph(2, {0, 0});
  // The picture is two pixels wide, so just the first two of four results fit. With the flag set,
  // alpha is no longer 0xFF but rises with the luma, from 0xD0 at 10 to 0xDA at 20.
  EXPECT_EQ(FilterGraphToGraph(luma, picture, YuvToRgb{chroma, true}), 0);
  EXPECT_EQ(ReadGraph(picture), (Pixels{0xD00A0A0A, 0xDA141414}));
  // Chroma follows the position in the source, not in the rectangle: x = 2 belongs to the second
  // block. Luma 30 then gives red 30 + 178 = 208, or 0xD0, green cut at 0, and blue 30.
  EXPECT_EQ(FilterGraphRectToGraph(luma, {2, 0, 3, 1}, picture, {}, YuvToRgb{chroma}), 0);
  EXPECT_EQ(ReadGraph(picture)[0], 0xFFD0001E);
}

TEST_F(Filters, ClipToBothGraphs) {
  const int source = MakeAlphaGraph(3, {1, 2, 3, 4, 5, 6});
  const struct {
    Rect rect;
    Point to;
    Pixels expected;
  } cases[] = {
      {{-1, -1, 9, 9}, {0, 0}, {0, 0, 0, 0, 1, 2}},
      {{0, 0, 3, 2}, {-2, -1}, {6, 0, 0, 0, 0, 0}},
      {{1, 0, INT_MAX, 1}, {0, 1}, {0, 0, 0, 2, 3, 0}},
      {{3, 0, 9, 2}, {0, 0}, Pixels(6)},
      {{0, 0, 3, 2}, {3, 0}, Pixels(6)},
      {{INT_MIN, 0, INT_MAX, 2}, {INT_MAX, INT_MIN}, Pixels(6)},
  };
  // A corner that is cut off moves the destination with it. In the first case source pixel 0, 0 is
  // the rectangle's 1, 1 and lands there. In the last, the rectangle's width does not fit into an
  // int. The default Gauss leaves the values as they are, so the numbers show where each pixel
  // went.
  for (const auto& [rect, to, expected] : cases) {
    const int destination = MakeAlphaGraph(3, Pixels(6));
    EXPECT_EQ(FilterGraphRectToGraph(source, rect, destination, to, Gauss{}), 0);
    EXPECT_EQ(ReadGraph(destination), expected);
  }
}

TEST_F(Filters, RefuseWhatTheyCannotDoAndChangeNothing) {
  const Pixels pixels(6, kTan);
  const int graph = MakeAlphaGraph(6, pixels);
  const int deleted = MakeAlphaGraph(1, {0});
  // The number was a real handle a moment ago, which tests more than one that was never given out.
  DeleteHandleGeneric(deleted);
  EXPECT_EQ(FilterGraphToGraph(deleted, graph, Invert{}), -1);
  EXPECT_EQ(FilterGraphToGraph(graph, deleted, Invert{}), -1);
  // A screen can receive a result but cannot serve as the source, nor as the gradient two checks
  // below.
  EXPECT_EQ(FilterGraphToGraph(kBackScreen, graph, Invert{}), -1);
  // Left is greater than right, which is refused. A well-formed rectangle that misses the graph
  // returns 0, as the clipping cases show.
  EXPECT_EQ(FilterGraphRectToGraph(graph, {3, 0, 1, 1}, graph, {}, Invert{}), -1);
  EXPECT_EQ(FilterGraphInPlace(graph, GradientMap{deleted}), -1);
  EXPECT_EQ(FilterGraphInPlace(graph, GradientMap{kBackScreen}), -1);
  EXPECT_EQ(FilterGraphInPlace(graph, YuvToRgb{}), -1);
  // Six pixels over two chroma pixels would make blocks of three, which is refused. Blocks of two
  // work, as the YUV test shows.
  EXPECT_EQ(FilterGraphInPlace(graph, YuvToRgb{MakeAlphaGraph(2, {0, 0})}), -1);
  EXPECT_EQ(FilterGraphInPlace(graph, YuvToRgb{graph, true}), -1);
  EXPECT_EQ(BlendGraphRectToGraph(graph, {0, 0, 6, 1}, graph, {}, {deleted}), -1);
  // The second graph is two pixels wide and cannot cover the six that are to be blended.
  EXPECT_EQ(BlendGraphRectToGraph(graph, {0, 0, 6, 1}, graph, {}, {MakeAlphaGraph(2, {0, 0})}), -1);
  EXPECT_EQ(BlendGraphRectToGraph(graph, {0, 0, 6, 1}, graph, {}, {graph, GraphBlendType{17}}), -1);
  // One look at the end covers all the refused calls, since each of them must leave the pixels
  // alone.
  EXPECT_EQ(ReadGraph(graph), pixels);
}

TEST_F(Filters, ReplaceTheScreensPixelsAndKeepTheBlendMode) {
  // A mode left over from earlier drawing must not affect the filter, whose result replaces the
  // pixel, and the mode must still be set afterwards.
  SetBlendModeAndParam(BlendMode::kAdd, 9);
  EXPECT_EQ(FilterGraphRectToGraph(MakeAlphaGraph(1, {kTan}), {0, 0, 1, 1}, kBackScreen, {5, 6}, Invert{}), 0);
  EXPECT_EQ(test::ReadDrawTarget().At(5, 6), 0x3F7FBFu);
  EXPECT_EQ(GetBlendModeAndParam(), (Blend{BlendMode::kAdd, 9}));
}

std::uint32_t Blended(std::uint32_t source, std::uint32_t other, GraphBlend blend) {
  const int graph = MakeAlphaGraph(1, {source});
  // Callers leave the graph out of their settings. The settings are passed by value, so filling it
  // in here does not reach them.
  blend.graph = MakeAlphaGraph(1, {other});
  EXPECT_EQ(BlendGraphRectToGraph(graph, {0, 0, 1, 1}, graph, {}, blend), 0);
  return ReadGraph(graph)[0];
}

TEST_F(Filters, BlendByEveryRule) {
  using enum GraphBlendType;
  const std::pair<GraphBlendType, std::uint32_t> cases[] = {
      {kNormal, 0x80796ABE},       {kMultiply, 0x80086463},
      {kDifference, 0x8004B029},   {kAdd, 0x807FDFBE},
      {kScreen, 0x807BCDBE},       {kOverlay, 0x800CB19E},
      {kDodge, 0x801FDEBE},        {kBurn, 0x80045264},
      {kDarken, 0x800A6A64},       {kLighten, 0x8079C8BE},
      {kSoftLight, 0x8016B586},    {kHardLight, 0x805B77BE},
      {kExclusion, 0x8075BA84},    {kNormalWithAlpha, 0xCB9651D6},
      {kAddWithAlpha, 0xCB9A9BFB}, {kMultiplyAlphaOnly, 0x670AC864}};
  // For kNormal the ratio of 200 and the other pixel's alpha of 192 combine to 200 * 192 / 255 =
  // 150, and red becomes 10 + 190 * 150 / 256 = 121, or 0x79. The source's alpha of 0x80 survives
  // except in the kinds named for alpha. kMultiplyAlphaOnly keeps the colour and moves alpha to
  // 0x67.
  for (const auto& [type, expected] : cases) {
    EXPECT_EQ(Blended(0x800AC864, 0xC0C828FF, {.type = type, .ratio = 200}), expected) << static_cast<int>(type);
  }
  EXPECT_EQ(Blended(0xFF000000, kWhite, {.ratio = 999}), 0xFFFEFEFE);
  // With both alphas at 0 there is nothing to divide the colour by, and the result is plain 0.
  EXPECT_EQ(Blended(0x00FFFFFF, 0x00FFFFFF, {.type = kNormalWithAlpha}), 0u);
  EXPECT_EQ(Blended(0x80800000, 0x80008000, {.premultiplied = true}), 0x803F3F00);
  // Premultiplied colours have to shrink along with their alpha: 0x80 * 0x80 / 256 = 0x40 for
  // alpha and for red alike.
  EXPECT_EQ(Blended(0x80800000, 0x80008000, {.type = kMultiplyAlphaOnly, .premultiplied = true}), 0x40400000u);
  // Numbers 0 to 3 mean the source's red, green, blue and alpha, and 4 to 7 the other pixel's. The
  // result's red is 7, the other alpha 8; its green is 0, the source red 1; its alpha is 5, the
  // other green 6. There is no channel 12, so blue keeps the source's 3.
  EXPECT_EQ(Blended(0x04010203, 0x08050607, {.type = kChannelMix, .channels = {7, 0, 12, 5}}), 0x06080103u);
}

}  // namespace
}  // namespace varur::filter
