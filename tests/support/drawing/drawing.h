// For tests that draw: the library running on a chosen back end, small images, and the drawn result as plain pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "media/graphics/system.h"
#include "media/image/base_image.h"
#include "support/harness/files.h"
#include "support/running_library/running_library.h"

namespace test {

inline constexpr varur::Size kDrawingScreen{128, 96};

// Drawing goes to the back screen, and the current folder is a scratch one. Throws if another back end starts.
class RunningGraphics {
 public:
  explicit RunningGraphics(varur::GraphicsApi api = varur::GraphicsApi::kSoftware, varur::Size screen = kDrawingScreen,
                           const std::function<void()>& configure = {});

 private:
  ScratchFolder folder_;
  RunningLibrary library_;
};

// `argb(x, y)` gives each pixel as 0xAARRGGBB; the alpha is dropped if the format has none.
using PixelFunction = std::function<std::uint32_t(int x, int y)>;
varur::BaseImage MakeImage(varur::Size size, const PixelFunction& argb,
                           const varur::ColorFormat& format = varur::kFormatXRGB32);

// 16 x 16, in four quarters of one colour each.
varur::BaseImage MakeQuarters(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                              std::uint32_t bottomRight, const varur::ColorFormat& format = varur::kFormatXRGB32);

// Writes a PNG file into the current folder and returns its name.
std::string WritePng(std::string name, const varur::BaseImage& image);

struct Picture {
  std::uint32_t At(int x, int y) const { return pixels.at(std::size_t(y) * size.width + x); }

  varur::Size size;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  friend bool operator==(const Picture&, const Picture&) = default;
};

Picture ReadDrawTarget();

// The graph drawn plainly over `background`. The draw target's corner is overwritten.
Picture DrawnPicture(int graph, std::uint32_t background = 0);

// With KEST_PICTURES set to a folder, saves the draw target there as NAME.png.
void KeepDrawTarget(std::string_view name);

// The largest difference in any channel.
int ColorDistance(std::uint32_t a, std::uint32_t b);
int CountDifferentPixels(const Picture& a, const Picture& b, int tolerance = 0);

}  // namespace test
