#include "media/model/default_graphs.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "media/base/handle.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/graph_restore.h"
#include "media/graphics/graph_settings.h"
#include "media/image/base_image.h"

namespace varur {
namespace {

std::array<int, 2> noTextureGraphs{-1, -1};
std::array<int, 2> toonGraphs{-1, -1};  // the ramp, then the four steps

// Pixels 0x00RRGGBB or 0xAARRGGBB, by column.
template <typename Shade>
std::optional<BaseImage> PaintImage(Size size, const ColorFormat& format, Shade&& shade) {
  std::optional<BaseImage> image = AllocBaseImage(size, format);
  if (!image) return std::nullopt;
  for (int y = 0; y < size.height; ++y) {
    std::byte* row = image->Row(y);
    for (int x = 0; x < size.width; ++x) {
      const std::uint32_t pixel = shade(x);
      std::memcpy(row + 4 * x, &pixel, 4);
    }
  }
  return image;
}

std::uint32_t Grey(int level) {
  const auto value = static_cast<std::uint32_t>(level);
  return value << 16 | value << 8 | value;
}

// Like any graph, they go with a delete-all of graphs; their globals then empty, and the next use makes them again.
int BuildGraph(const BaseImage& image) {
  LoadGraphSettings settings = InitLoadGraphSettings();
  settings.create = ResetGraphCreateSettings(32, true, false);
  settings.useTransparentColor = false;
  return BuildGraphFromBaseImagesWithSettings(settings, image, nullptr, false, false);
}

// Deleting the graph empties the global, and a device restore deletes the graph.
int Keep(int graph, int& global) {
  global = graph;
  if (graph < 0) return -1;
  SetHandleResetTarget(graph, &global);
  return SetGraphDeleteOnDeviceRestore(graph, true);
}

}  // namespace

void ResetModelDefaultGraphs() {
  noTextureGraphs = {-1, -1};
  toonGraphs = {-1, -1};
}

int MakeGrayRampGraph() {
  const std::optional<BaseImage> image = PaintImage({256, 8}, kFormatXRGB32, Grey);
  return image ? BuildGraph(*image) : -1;
}

int ModelDefaultToonGraph(int kind) {
  if (kind != static_cast<int>(DefaultToon::kRamp) && kind != static_cast<int>(DefaultToon::kFourSteps)) return -1;
  const int slot = kind - static_cast<int>(DefaultToon::kRamp);
  int& global = toonGraphs[static_cast<std::size_t>(slot)];
  if (global >= 0) return global;
  int graph = -1;
  if (kind == static_cast<int>(DefaultToon::kRamp)) {
    graph = MakeGrayRampGraph();
  } else if (const auto image = PaintImage({256, 8}, kFormatXRGB32, [](int x) { return Grey(x / 64 * 0x55); })) {
    graph = BuildGraph(*image);
  }
  Keep(graph, global);
  return global;
}

int SetupModelNoTextureGraphs() {
  // Only what is missing is made, so that a graph that survived is not lost.
  int result = 0;
  if (noTextureGraphs[0] < 0) {
    const auto white = PaintImage({8, 8}, kFormatARGB32, [](int) { return 0xFFFFFFFFu; });
    result = Keep(white ? BuildGraph(*white) : -1, noTextureGraphs[0]);
  }
  if (noTextureGraphs[1] < 0) {
    const auto black = PaintImage({8, 8}, kFormatARGB32, [](int) { return 0xFF000000u; });
    // Made with an alpha channel like the white one, so that either may stand where an image with alpha would.
    if (Keep(black ? BuildGraph(*black) : -1, noTextureGraphs[1]) < 0) result = -1;
  }
  return result;
}

int ModelNoTextureGraph(int which) {
  if (which < 0 || which > 1) return -1;
  if (noTextureGraphs[0] < 0 || noTextureGraphs[1] < 0) SetupModelNoTextureGraphs();
  return noTextureGraphs[static_cast<std::size_t>(which)];
}

}  // namespace varur
