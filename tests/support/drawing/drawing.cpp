/*
 * Runs the library on a chosen back end for a test and turns what was drawn into plain arrays of
 * 0xRRGGBB that can be compared. A RunningGraphics has to be alive first, since drawing and
 * reading need the running library and the draw target that it selects. ReadDrawTarget and
 * DrawnPicture both end in Read, which starts at the target's top-left corner and drops the alpha.
 */
#include "support/drawing/drawing.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "media/graphics/draw_graph.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/screen.h"
#include "media/image/image_operations.h"
#include "media/image/image_saving.h"
#include "media/text/convert.h"

namespace test {

using namespace varur;

namespace {

Direct3DVersion VersionFor(GraphicsApi api) {
  if (api == GraphicsApi::kSoftware) return Direct3DVersion::kNone;
  return api == GraphicsApi::kDirect3D9 ? Direct3DVersion::k9 : Direct3DVersion::k11;
}

Picture Read(Size size) {
  BaseImage image = AllocBaseImage(size, kFormatXRGB32).value();
  if (ReadDrawTargetRectToBaseImage(image.Bounds(), image) < 0) throw std::runtime_error("Cannot read the draw target");
  Picture picture{size};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) picture.pixels.push_back(ReadPixelAsARGB32(image, {x, y}) & 0xFFFFFF);
  }
  return picture;
}

}  // namespace

// The scratch folder is declared before the library, so it exists when the library starts and
// outlasts it. The version is chosen before `configure` runs, so `configure` can still change it;
// a back end other than `api` then ends in the throw below, which also destroys both members.
RunningGraphics::RunningGraphics(GraphicsApi api, Size screen, const std::function<void()>& configure)
    : library_(screen, [&] {
        SetDirect3DVersionChoice(VersionFor(api));
        if (configure) configure();
      }) {
  if (GetGraphicsApi() != api) throw std::runtime_error("Another back end has started than the one asked for");
  SetDrawTargetScreen(kBackScreen);
}

BaseImage MakeImage(Size size, const PixelFunction& argb, const ColorFormat& format) {
  BaseImage image = AllocBaseImage(size, format).value();
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) WriteBaseImagePixel(image, {x, y}, RgbaFromArgb(argb(x, y)));
  }
  return image;
}

BaseImage MakeQuarters(std::uint32_t topLeft, std::uint32_t topRight, std::uint32_t bottomLeft,
                       std::uint32_t bottomRight, const ColorFormat& format) {
  const std::uint32_t colors[2][2] = {{topLeft, topRight}, {bottomLeft, bottomRight}};
  // Dividing by 8 picks the quarter: pixel (9, 3) takes colors[0][1], the top right.
  return MakeImage({16, 16}, [&](int x, int y) { return colors[y / 8][x / 8]; }, format);
}

std::string WritePng(std::string name, const BaseImage& image) {
  if (!WriteBaseImageAsPng(Utf8ToUtf16(name), image, 1)) throw std::runtime_error("Cannot write " + name);
  return name;
}

Picture ReadDrawTarget() { return Read(GetDrawState().targetSize); }

Picture DrawnPicture(int graph, std::uint32_t background) {
  const Size size = QueryGraphDimensions(graph).value();
  const Rgba color = RgbaFromArgb(background);
  // Covers whatever an earlier drawing left in this corner, so that it cannot show through the
  // graph.
  FillRectangleShape(Rect::At({}, size), MakeScreenColorCode(color.red, color.green, color.blue));
  DrawGraphAt({}, graph, true);
  return Read(size);
}

void KeepDrawTarget(std::string_view name) {
  const char* const folder = std::getenv("KEST_PICTURES");
  if (!folder) return;
  SaveScreenArea(Rect::At({}, GetDrawState().targetSize), std::string(folder) + "/" + std::string(name) + ".png",
                 {.type = ImageFileType::kPng});
}

// The top byte is ignored, so alpha has to be compared separately. 0x102030 against 0x142010 gives
// 32, the largest of 4, 0 and 32.
int ColorDistance(std::uint32_t a, std::uint32_t b) {
  const Rgba first = RgbaFromArgb(a);
  const Rgba second = RgbaFromArgb(b);
  return std::max(
      {std::abs(first.red - second.red), std::abs(first.green - second.green), std::abs(first.blue - second.blue)});
}

// A distance equal to the tolerance still counts as the same.
int CountDifferentPixels(const Picture& a, const Picture& b, int tolerance) {
  if (a.size != b.size) throw std::invalid_argument("The pictures differ in size");
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) count += ColorDistance(a.pixels[i], b.pixels[i]) > tolerance;
  return count;
}

}  // namespace test
