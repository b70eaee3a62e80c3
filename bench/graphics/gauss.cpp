// The widest blur of a whole screen, through the public call.
#include <pixman.h>

#include <cmath>
#include <memory>
#include <vector>

#include "harness/compare.h"
#include "media/graphics/graph_filter.h"
#include "support/drawing/filtering.h"

namespace varur {
namespace {

constexpr Size kScreen{1280, 720};
constexpr filter::Gauss kBlur{.pixelWidth = 32, .strength = 2720};
constexpr int kTaps = 61;  // as far as that blur reaches

// x * 7919 + y differs for each pixel, as y stays below 720, and an odd factor keeps the values
// distinct when the product wraps at 32 bits. Neighbours thus get unrelated colours and alphas.
std::uint32_t Pattern(int x, int y) { return static_cast<std::uint32_t>(x * 7919 + y) * 2654435761u; }

void WithTheFilter(benchmark::State& state) {
  const test::RunningGraphics graphics;
  const int source = test::MakeAlphaGraph(kScreen, Pattern);
  const int result = test::MakeAlphaGraph(kScreen, Pattern);
  for (auto _ : state) {
    if (FilterGraphToGraph(source, result, kBlur) < 0) state.SkipWithError("the filter failed");
  }
}

using PixmanImage = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;

PixmanImage MakePixmanImage() {
  // With no bits given, pixman allocates the pixels itself and frees them with the last reference.
  PixmanImage image(pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreen.width, kScreen.height, nullptr, 0),
                    pixman_image_unref);
  std::uint32_t* const pixels = pixman_image_get_data(image.get());
  for (int i = 0; i < kScreen.width * kScreen.height; ++i) pixels[i] = Pattern(i % kScreen.width, i / kScreen.width);
  // Taps beyond the border read the nearest edge pixel, where the default would blend in
  // transparent black.
  pixman_image_set_repeat(image.get(), PIXMAN_REPEAT_PAD);
  return image;
}

// Given both directions at once it visits the whole square of taps, so it gets them one at a time, which is far faster.
void SetKernel(pixman_image_t* image, Size taps) {
  // The layout pixman expects: both sizes, the number of phase bits for each direction, then the
  // weights across and the weights down. Zero bits mean one phase, so {61, 1} gives 4 + 61 + 1 =
  // 66 values.
  std::vector<pixman_fixed_t> parameters{pixman_int_to_fixed(taps.width), pixman_int_to_fixed(taps.height), 0, 0};
  for (const int count : {taps.width, taps.height}) {
    const int centre = count / 2;
    for (int i = 0; i < count; ++i) {
      // In units of the standard deviation, 10.4 pixels. The outermost of 61 taps lie 30 pixels
      // out, at 2.88, where the weight has fallen to 0.016 of the middle one.
      const double distance = (i - centre) / 10.4;
      // 10.4 times the root of 2 pi is about 26, so the weights add up to nearly 1. A single tap
      // must weigh 1 itself, or its direction would darken the picture.
      parameters.push_back(pixman_double_to_fixed(count == 1 ? 1 : std::exp(-distance * distance / 2) / 26));
    }
  }
  pixman_image_set_filter(image, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters.data(),
                          static_cast<int>(parameters.size()));
}

void WithPixman(benchmark::State& state) {
  // Source, intermediate and result. Pixman filters what it reads, so only the first two carry a
  // kernel, and the first is not written to, so each iteration does the same work.
  const PixmanImage images[] = {MakePixmanImage(), MakePixmanImage(), MakePixmanImage()};
  SetKernel(images[0].get(), {kTaps, 1});
  SetKernel(images[1].get(), {1, kTaps});
  for (auto _ : state) {
    for (const int pass : {0, 1}) {
      pixman_image_composite32(PIXMAN_OP_SRC, images[pass].get(), nullptr, images[pass + 1].get(), 0, 0, 0, 0, 0, 0,
                               kScreen.width, kScreen.height);
    }
  }
}

const bench::Comparison kGauss("graphics/gauss", WithTheFilter, "pixman", WithPixman);

}  // namespace
}  // namespace varur
