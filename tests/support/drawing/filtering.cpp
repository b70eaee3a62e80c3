/*
 * Applies the same filters, blends and YUV conversions on a device and on the software back end,
 * and reports the results that lie too far apart. RunAll starts the library once per back end and
 * gathers pixels with their tolerance under a name, and Compare then matches the two sets by that
 * name. The device has to run first, because it sets deviceBlurs, which the software run reads.
 * ListDeviceOnlyFilterFaults instead checks the library that is already running against values
 * worked out here from formulas.
 */
#include "support/drawing/filtering.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

#include "media/graphics/backend.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/filters/work_images.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_pixels.h"
#include "media/text/format.h"

namespace test {

using namespace varur;
using namespace varur::filter;

namespace {

// The inner rectangle is 33 x 19, and placed at kAside it ends at (42, 25), still inside a graph
// of 44 x 27, so nothing is clipped.
constexpr Size kSample{44, 27};
constexpr Rect kInner{5, 3, 38, 22};
constexpr Point kAside{9, 6};

// Channels unrelated to each other and to the neighbours', at least half opaque, with some of the extremes among them.
std::uint32_t Noise(int x, int y) {
  // The last entry is the one pixel that is wholly transparent. 0x80402010 is also the colour that
  // the replacement case looks for, so changing it here means changing it there.
  constexpr std::uint32_t kCorners[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FFFF, 0xFF808080, 0x80402010, 0};
  if (y == 0 && x < std::ssize(kCorners)) return kCorners[x];
  // The cast comes before the large multiplication so that it wraps as unsigned arithmetic; in int
  // it would overflow.
  std::uint32_t bits = static_cast<std::uint32_t>(x * 131 + y * 7919) * 2654435761u;
  bits = (bits ^ bits >> 15) * 2246822519u;
  return (bits ^ bits >> 13) | 0x80000000;
}

// Makes a new graph at each call, so a case may filter it in place. Seeds lie 100 rows apart in
// the noise, more than the 27 rows of a sample, so two seeds share no row and only seed 0 has the
// extremes.
int Sample(int seed = 0, bool premultiplied = false) {
  return MakeAlphaGraph(kSample, [=](int x, int y) {
    const auto [r, g, b, a] = RgbaFromArgb(Noise(x, y + 100 * seed));
    return (premultiplied ? MakeColorU8(r * a / 255, g * a / 255, b * a / 255, a) : MakeColorU8(r, g, b, a)).Argb();
  });
}

// Passes a result of zero or more through, so it can wrap calls that return a graph as well as
// those that only return a status.
int Checked(int result) {
  if (result < 0) throw std::runtime_error("A call of a filter case has failed");
  return result;
}

// The kinds of graph that a device treats differently. Each shows the same pixels as Sample.

int InPieces(int seed) {
  LoadGraphSettings settings = InitLoadGraphSettings();
  // The limit is below both sides of the 44 x 27 image, so one texture cannot hold it.
  settings.create.maxTextureSize = 16;
  const BaseImage image = ReadGraphRectToBaseImage(Sample(seed)).value();
  return BuildGraphFromBaseImagesWithSettings(settings, image, nullptr, false, false);
}

int Drawable(int seed) {
  if (GetGraphicsApi() == GraphicsApi::kSoftware) return Sample(seed);
  const int graph = CreateDrawableScreenGraph(kSample, true);
  Checked(CopyGraphRectToGraph({Sample(seed)}, Rect::At({}, kSample), {}, graph));
  return graph;
}

// The cell spans (11, 7) to (55, 34) inside a 64 x 48 sheet. The magenta around it shows up in a
// result if a filter reads past the cell's edges. The fill has to come before the copy, or it
// would cover the sample.
int Derived(int seed) {
  const bool software = GetGraphicsApi() == GraphicsApi::kSoftware;
  const int sheet = software ? MakeAlphaGraph({64, 48}, Noise) : CreateDrawableScreenGraph({64, 48}, true);
  const int cell = DeriveGraphFromRect(Rect::At({11, 7}, kSample), sheet);
  Checked(FillGraphColor(sheet, {255, 0, 255, 255}));
  Checked(CopyGraphRectToGraph({Sample(seed)}, Rect::At({}, kSample), {}, cell));
  return cell;
}

struct Result {
  Pixels pixels;
  int tolerance = 0;
  // Shaders weigh luminance a shade differently, which takes a few pixels to the other side of a threshold.
  bool threshold = false;
};
using Results = std::map<std::string, Result>;

bool HasThreshold(const GraphFilter& filter) {
  return std::holds_alternative<BrightClip>(filter) || std::holds_alternative<TwoColor>(filter);
}

// The processor rounds down at every step. Tolerances are wider where a filter then multiplies that up.
void RunEveryFilter(Results& results, bool pma) {
  // Each case starts from a fresh sample. Premultiplied cases get 3 more levels of tolerance and a
  // name of their own, so that the second round does not replace the first one's results.
  const auto run = [&](const char* name, const GraphFilter& filter, int tolerance) {
    const int graph = Sample(0, pma);
    Checked(FilterGraphInPlace(graph, filter));
    results[Format("%s%s", name, pma ? ", premultiplied" : "")] = {ReadGraph(graph), tolerance + (pma ? 3 : 0),
                                                                   HasThreshold(filter)};
  };
  const ColorCode teal = MakeScreenColorCode(0, 130, 140);
  // Red, blue and alpha change along the width and green is 0, 99 or 198 by row, so a lookup from
  // the wrong end or the wrong row gives another colour.
  const int ramp =
      MakeAlphaGraph({100, 3}, [](int x, int y) { return MakeColorU8(2 * x, y * 99, 200 - x, 255 - x).Argb(); });
  run("clip dark", BrightClip{BrightClip::Compare::kLess, 90, true, teal, 200, pma}, 0);
  run("clip bright", BrightClip{BrightClip::Compare::kGreater, 170, true, teal, 200, pma}, 0);
  run("brightness scale", BrightnessScale{30, 220, pma}, 6);
  run("hue turned", Hsb{0, -100, 0, 0, pma}, 5);
  run("hue turned onwards", Hsb{2, 250, 0, 0, pma}, 5);
  run("hue set", Hsb{1, 200, -100, 50, pma}, 5);
  run("saturated", Hsb{0, 70, 30, -60, pma}, 5);
  run("overbright", Hsb{0, 0, 0, 900, pma}, 1);
  run("invert", Invert{pma}, 0);
  run("level", Level{40, 200, 70, 20, 220, pma}, 0);
  run("two colours", TwoColor{120, teal, 255, MakeScreenColorCode(250, 9, 0), 99, pma}, 0);
  run("gradient", GradientMap{ramp, false, pma}, 2);
  run("gradient reversed", GradientMap{ramp, true, pma}, 2);
  // The premultiplied sample stores 0x80402010 as 0x80201008. Dividing by the alpha again and
  // rounding down gives 32 * 255 / 128 = 63, or 0x3F, for red, hence the slightly lower colour to
  // look for.
  run("replacement", Replacement{ColorU8::FromArgb(pma ? 0x803F1F0F : 0x80402010), {1, 2, 200, 99}, pma}, 0);
  if (pma) return;
  // HasThreshold does not count a Level, so here every pixel has to be within the tolerance.
  run("threshold", Level{100, 100}, 1);
  run("mono", Mono{-70, 40}, 1);
  run("premultiply", PremultipliedAlpha{}, 2);
  run("unpremultiply", InterpolatedAlpha{}, 1);
  run("no blur", Gauss{16, 0}, 0);
  // The second parameter grows with the square of the width: 2560, 10240 and 40960. The formatted
  // name is a temporary that lives until `run` returns, which is long enough as `run` builds its
  // own string from it.
  for (const int width : {8, 16, 32}) run(Format("gauss %d", width).c_str(), Gauss{width, 40 * width * width}, 2);
  for (const int factor : {2, 4, 8}) run(Format("down scale %d", factor).c_str(), DownScale{factor}, 2);
}

void RunEveryBlend(Results& results, bool pma) {
  // The loop takes kMultiplyAlphaOnly for the last type; one added after it is not covered until
  // this bound moves.
  for (int type = 0; type <= static_cast<int>(GraphBlendType::kMultiplyAlphaOnly); ++type) {
    // The graph is source and destination at once, so this also covers blending in place.
    const int graph = Sample(0, pma);
    const GraphBlend blend{Sample(1, pma), static_cast<GraphBlendType>(type), 200, pma, {6, 0, 99, 5}};
    Checked(BlendGraphRectToGraph(graph, Rect::At({}, kSample), graph, {}, blend));
    const bool divides = blend.type == GraphBlendType::kDodge || blend.type == GraphBlendType::kBurn;
    // Plain blends may be off by 3 and premultiplied ones by 5, but premultiplied dodge and burn
    // by 64, since dividing by a small number magnifies a rounding error.
    results[Format("blend %d%s", type, pma ? ", premultiplied" : "")] = {ReadGraph(graph), pma ? divides ? 64 : 5 : 3};
  }
}

// Of a part of the source, with the blend graph's colour. The device stretches the other graph over the part, which
// cannot show here, as the source has one colour.
void RunChannelMixesOfAPart(Results& results) {
  for (const ChannelMix& channels : {ChannelMix{4, 5, 6, 7}, ChannelMix{5, 5, 5, 0}, ChannelMix{4, 5, 6, 3}}) {
    const int graph = MakeAlphaGraph(2, {0x80402010, 0x80402010});
    const GraphBlend blend{.graph = MakeAlphaGraph(2, {0xFF102030, 0x00F0E0D0}),
                           .type = GraphBlendType::kChannelMix,
                           .channels = channels};
    // Only the left of the two pixels is blended. The right one is read back as well, so a write
    // outside the rectangle shows, with no tolerance.
    Checked(BlendGraphRectToGraph(graph, {0, 0, 1, 1}, graph, {}, blend));
    results[Format("mix %d %d %d %d of a part", channels.red, channels.green, channels.blue, channels.alpha)] = {
        ReadGraph(graph), 0};
  }
}

void RunYuv(Results& results) {
  for (const Size block : {Size{1, 1}, {2, 2}, {4, 1}}) {
    for (const bool alpha : {false, true}) {
      // The chroma is smaller than the picture by the block size, rounded down: blocks of 2 x 2
      // give 20 x 13, which leaves the last of the 27 rows without a chroma row of its own.
      // Swapping x and y keeps its noise unlike that of the luma.
      const int chroma =
          MakeAlphaGraph({40 / block.width, 27 / block.height}, [](int x, int y) { return Noise(y, x); });
      // With alpha in the right half of the 40 columns, the picture is only 20 wide.
      const int picture = MakeAlphaGraph({alpha ? 20 : 40, 27}, Noise);
      Checked(FilterGraphToGraph(MakeAlphaGraph({40, 27}, Noise), picture, YuvToRgb{chroma, alpha}));
      results[Format("yuv %dx%d, alpha %d", block.width, block.height, alpha)] = {ReadGraph(picture), 1};
    }
  }
}

// Whether the device that is compared with the processor blurs with its shaders.
bool deviceBlurs = false;

// With shaders the blur's first pass also reads the source's pixels left and right of the rectangle; the processor
// repeats the rectangle's edges. So to match a device the processor blurs whole rows and keeps the rectangle's columns.
void FilterInnerRect(int source, int destination, const GraphFilter& filter) {
  const bool blur = std::holds_alternative<Gauss>(filter);
  if (GetGraphicsApi() != GraphicsApi::kSoftware) {
    // Only a blur updates the flag; other filters leave it as it was.
    deviceBlurs = blur ? !GetDrawState().backend->FindFilterShader("Gauss_08Pixel_PS").empty() : deviceBlurs;
  }
  if (GetGraphicsApi() != GraphicsApi::kSoftware || !blur || !deviceBlurs) {
    Checked(FilterGraphRectToGraph(source, kInner, destination, kAside, filter));
    return;
  }
  // The blur covers all 44 columns of rows 3 to 21, so the pixels beside the rectangle take part.
  // The copy then moves columns 5 to 37 to kAside. Above and below, the blur still stops at the
  // rectangle.
  const int rows = MakeAlphaGraph({kSample.width, kInner.Height()}, [](int, int) { return 0u; });
  Checked(FilterGraphRectToGraph(source, {0, kInner.top, kSample.width, kInner.bottom}, rows, {}, filter));
  Checked(CopyGraphRectToGraph({rows}, {kInner.left, 0, kInner.right, kInner.Height()}, kAside, destination));
}

// A filter of two passes, one with gaps and one that shrinks, from and to every kind of graph.
void RunBetweenKinds(Results& results) {
  // Sample has a second parameter, so it needs the lambda to fit this pointer type.
  int (*const kinds[])(int) = {[](int seed) { return Sample(seed); }, InPieces, Drawable, Derived};
  for (const GraphFilter& filter :
       std::initializer_list<GraphFilter>{Gauss{8, 300}, BrightClip{.level = 90}, DownScale{2}}) {
    for (std::size_t from = 0; from < std::size(kinds); ++from) {
      // The extra last round filters the source onto itself. In the others the destination holds
      // seed 1, so pixels that were wrongly left alone or wrongly written differ from what is
      // expected.
      for (std::size_t to = 0; to <= std::size(kinds); ++to) {
        const int source = kinds[from](0);
        const int destination = to < std::size(kinds) ? kinds[to](1) : source;
        FilterInnerRect(source, destination, filter);
        results[Format("filter %d from kind %d to %d", filter.index(), from, to)] = {ReadGraph(destination), 2,
                                                                                     HasThreshold(filter)};
      }
    }
  }
}

// Draws before and after show that queued work keeps its order, and that the draw settings come through unharmed.
void RunOntoTheScreen(Results& results) {
  const int tile = CreateGraphFromBaseImageSimple(MakeQuarters(0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF));
  const int source = Sample();
  ClearDrawTarget();
  SetBlendModeAndParam(BlendMode::kAlpha, 128);
  DrawGraphAt({2, 2}, tile, false);
  Checked(FilterGraphRectToGraph(source, kInner, kBackScreen, kAside, Invert{}));
  DrawGraphAt({30, 20}, tile, false);
  // The tile changes after two draws that used it. If those are still queued and run too late,
  // they show the inverted colours, which only the third draw should have.
  Checked(FilterGraphInPlace(tile, Invert{}));
  DrawGraphAt({60, 20}, tile, false);
  results["screen"] = {ReadDrawTarget().pixels, 2};
}

// The library stops when this returns, so the results hold copied pixels and no graph handles.
// That also lets the handles be deleted halfway through.
Results RunAll(GraphicsApi api, const std::function<void()>& configure) {
  const RunningGraphics graphics(api, kDrawingScreen, configure);
  Results results;
  for (const bool premultiplied : {false, true}) {
    RunEveryFilter(results, premultiplied);
    RunEveryBlend(results, premultiplied);
  }
  RunChannelMixesOfAPart(results);
  RunYuv(results);
  DeleteAllGraphHandles();  // the work textures too
  RunBetweenKinds(results);
  RunOntoTheScreen(results);
  return results;
}

// Returns an empty string for a match, so reports can simply be joined. The number of pixels
// compared is that of `expected`, and at() throws if `found` has fewer.
std::string Compare(const std::string& name, const Result& found, const Pixels& expected) {
  std::string worst;
  int worstDistance = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::uint32_t pixel = found.pixels.at(i);
    // ColorDistance ignores the top byte, so alpha is shifted down and compared as if it were
    // blue: 0x80 against 0x7F gives 1.
    const int distance = std::max(ColorDistance(pixel, expected[i]), ColorDistance(pixel >> 24, expected[i] >> 24));
    // Has to come before the `continue`, which skips pixels that are wrong but no worse than an
    // earlier one.
    count += distance > found.tolerance;
    if (distance <= worstDistance) continue;
    worstDistance = distance;
    worst = Format("pixel %d is %08X, not %08X", i, pixel, expected[i]);
  }
  // One pixel in a hundred may be wrong after a threshold: 11 of the 1188 in a sample.
  const std::size_t allowed = found.threshold ? expected.size() / 100 : 0;
  return count <= allowed ? "" : Format("%s: %d wrong; %s\n", name, count, worst);
}

// Takes a distance, so x must not be negative. It is 1 at 0, and 0 at 1 and from 2 on; halfway
// between texels the weights are 0.5625 and -0.0625 on each side, which add up to 1.
double CatmullRom(double x) {
  return x < 1 ? 1.5 * x * x * x - 2.5 * x * x + 1 : x < 2 ? -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2 : 0;
}

// The product of sinc(x) and sinc(x / 3), cut off at 3. Zero is handled first, as the formula
// would divide 0 by 0.
double Lanczos(double x) {
  const double angle = std::numbers::pi * x;
  return x == 0 ? 1 : x < 3 ? 3 * std::sin(angle) * std::sin(angle / 3) / (angle * angle) : 0;
}

// The top-left `shown` of Sample, resized to `size`.
Pixels Resized(Size size, Size shown, double (*kernel)(double)) {
  Pixels pixels;
  for (int i = 0; i < shown.width * shown.height; ++i) {
    const int column = i % shown.width;
    const int row = i / shown.width;
    // Lines up pixel centres, not corners: at a width of 100, column 0 falls on 0.5 * 44 / 100 -
    // 0.5 = -0.28, just left of the first texel's centre.
    const double u = (column + 0.5) * kSample.width / size.width - 0.5;
    const double v = (row + 0.5) * kSample.height / size.height - 0.5;
    double sums[4] = {};
    double total = 0;
    // Three texels each way cover the wider kernel, and any that lie beyond a kernel's reach get a
    // weight of 0.
    for (int y = static_cast<int>(v) - 3; y <= v + 3; ++y) {
      for (int x = static_cast<int>(u) - 3; x <= u + 3; ++x) {
        const double weight = kernel(std::abs(x - u)) * kernel(std::abs(y - v));
        // Past the border the edge texels repeat.
        const std::uint32_t texel = Noise(std::clamp(x, 0, kSample.width - 1), std::clamp(y, 0, kSample.height - 1));
        for (int channel = 0; channel < 4; ++channel) sums[channel] += weight * (texel >> 8 * channel & 0xFF);
        total += weight;
      }
    }
    // Dividing by the total is needed because Lanczos weights do not add up to exactly 1. The
    // clamp is needed because negative weights can push a level outside 0 to 255.
    const auto level = [&](int channel) {
      return static_cast<int>(std::clamp(sums[channel] / total + 0.5, 0.0, 255.0));
    };
    // Channel 0 is the lowest byte, blue, so red is channel 2.
    pixels.push_back(MakeColorU8(level(2), level(1), level(0), level(3)).Argb());
  }
  return pixels;
}

// The planes of a movie's frame, which are textures of one and of two channels.
int Plane(Size size, std::initializer_list<std::uint8_t> channels) {
  const int count = static_cast<int>(channels.size());
  BaseImage image = AllocBaseImage(size, IntegerChannelFormat(count, 8)).value();
  for (int y = 0; y < size.height; ++y) {
    // Counts bytes, not pixels: with {90, 200} each pixel takes the bytes 90 and 200 in that
    // order.
    for (int x = 0; x < size.width * count; ++x) image.Row(y)[x] = std::byte{channels.begin()[x % count]};
  }
  return CreateGraphFromBaseImageSimple(image);
}

}  // namespace

int MakeAlphaGraph(Size size, const PixelFunction& argb) {
  return Checked(CreateGraphFromBaseImageSimple(MakeImage(size, argb, kFormatARGB32)));
}

// The height follows from the number of pixels, which should be a multiple of the width, as a
// partial last row is dropped.
int MakeAlphaGraph(int width, const Pixels& pixels) {
  return MakeAlphaGraph({width, static_cast<int>(pixels.size()) / width},
                        [&](int x, int y) { return pixels[y * width + x]; });
}

// Keeps the alpha in the top byte, unlike ReadDrawTarget.
Pixels ReadGraph(int graph) {
  const BaseImage image = ReadGraphRectToBaseImage(graph).value();
  Pixels pixels;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) pixels.push_back(PixelRow(image, y)[x].Argb());
  }
  return pixels;
}

std::string ListFilterDifferences(GraphicsApi api, const std::function<void()>& configure) {
  const Results results = RunAll(api, configure);
  const Results expected = RunAll(GraphicsApi::kSoftware, {});
  std::string report;
  for (const auto& [name, found] : results) {
    // at() throws if the software run has no result of that name, so names must not depend on the
    // back end.
    report += Compare(name, found, expected.at(name).pixels);
  }
  return report;
}

std::string ListDeviceOnlyFilterFaults() {
  constexpr Size kLarge{100, 50};
  const int large = MakeAlphaGraph(kLarge, Noise);
  // The source is a cell in a magenta sheet, while Resized repeats the cell's edges, so reading
  // beyond the cell shows as a fault.
  Checked(FilterGraphToGraph(Derived(0), large, Bicubic{kLarge}));
  std::string report = Compare("bicubic", {ReadGraph(large), 1}, Resized(kLarge, kLarge, CatmullRom));

  // The result of 100 x 50 is larger than the graph it goes into, so only its top-left 44 x 27 can
  // be compared.
  const int tooSmall = Derived(0);
  Checked(FilterGraphInPlace(tooSmall, Lanczos3{kLarge}));
  report += Compare("lanczos", {ReadGraph(tooSmall), 1}, Resized(kLarge, kSample, Lanczos));

  // White columns left of the rectangle reach into its blur. Each weight is shared by two texels on each side.
  const int bars = MakeAlphaGraph({24, 2}, [](int x, int) { return x < 8 ? 0xFFFFFFFF : 0xFF000000; });
  Checked(FilterGraphRectToGraph(bars, {8, 0, 24, 2}, bars, {8, 0}, Gauss{8, 100}));
  double weights[4];
  double total = 0;
  // Also fills `weights`: 1, 0.607, 0.135 and 0.011. The centre counts once and the others once
  // for each side, about 2.506 in all.
  for (int k = 0; k < 4; ++k) total += (k == 0 ? 1 : 2) * (weights[k] = std::exp(-0.5 * k * k));
  Pixels blurred;
  for (int i = 0; i < 48; ++i) {
    const int x = i % 24;
    double white = 0;  // the share of the weights that falls on white texels; the centre is black
    for (int k = 1; k < 4; ++k) {
      // Weight k is split evenly between the texels at distances 2k - 1 and 2k. At x = 8 all six
      // texels on the left are white, giving 0.753 / 2.506 of 255, or 77; from x = 14 on none is.
      // The rows are alike, so blurring down the columns changes nothing.
      for (const int tap : {x - 2 * k + 1, x - 2 * k, x + 2 * k - 1, x + 2 * k}) white += tap < 8 ? weights[k] / 2 : 0;
    }
    // Columns left of the rectangle are not written and stay white.
    const double level = x < 8 ? 1 : white / total;
    blurred.push_back(0xFF000000 | static_cast<std::uint32_t>(std::lround(255 * level)) * 0x010101);
  }
  report += Compare("blur beside", {ReadGraph(bars), 1}, blurred);
  ClearDrawTarget();
  DrawGraphStretched({0, 0, 240, 20}, bars, false);
  KeepDrawTarget("blur beside");

  // Y 100, U 90 and V 200.
  const int frame = MakeAlphaGraph({4, 4}, Noise);
  Checked(FilterGraphToGraph(Plane({4, 4}, {100}), frame, YuvToRgb{Plane({2, 2}, {90, 200})}));
  // With 128 as the zero of U and V, they are -38 and 72. Red is 100 + 1.402 * 72 = 201, green 100
  // + 0.344 * 38 - 0.714 * 72 = 62 and blue 100 - 1.772 * 38 = 33, which is C93E21.
  report += Compare("planes", {ReadGraph(frame), 1}, Pixels(16, 0xFFC93E21));
  // One graph holds everything: Y in blue, U in green and V in red, with the same 100, 90 and 200
  // as above. The right pixel's blue, 0x40, becomes the alpha of the result. Only the first pixel
  // is compared, as the expected list has one entry.
  const int packed = MakeAlphaGraph(2, {0x00C85A64, 0x00808040});
  Checked(FilterGraphRectToGraph(packed, {0, 0, 1, 1}, packed, {}, YuvToRgb{.alphaInRightHalf = true}));
  return report + Compare("packed", {ReadGraph(packed), 1}, {0x40C93E21});
}

}  // namespace test
