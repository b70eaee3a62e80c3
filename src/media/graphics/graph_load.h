// Makes graphs: from files, from images in memory, and blank.
//
// Each call returns the new handle or -1. While asynchronous loading is on, the handle comes back at once and a load
// that fails deletes it. What is passed in is copied, so it need not outlive the call. `mirror` flips the image left
// for right.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "media/base/geometry.h"
#include "media/graphics/graph_settings.h"

namespace varur {

struct BaseImage;

// An image file held in memory, and optionally a second one that gives its alpha.
struct ImageFileBytes {
  std::span<const std::byte> image;
  std::span<const std::byte> alpha = {};
};

// A file that is no image is tried as a movie.
int LoadImageToGraph(std::string_view path);
int LoadBlendImageGraph(std::string_view path);

int CreateGraphFromImageInMemory(ImageFileBytes file, bool mirror = false);
int CreateGraphFromImageInMemoryWithSettings(const LoadGraphSettings& settings, ImageFileBytes file, bool mirror,
                                             bool async);

int CreateGraphFromBaseImagePair(const BaseImage& image, const BaseImage* alpha, bool mirror = false);
inline int CreateGraphFromBaseImageSimple(const BaseImage& image) {
  return CreateGraphFromBaseImagePair(image, nullptr);
}
int BuildGraphFromBaseImagesWithSettings(const LoadGraphSettings& settings, const BaseImage& image,
                                         const BaseImage* alpha, bool mirror, bool async);

// Never queued, and keeps no copy to restore the graph from.
int BuildGraphFromBaseImages(const BaseImage& image, const BaseImage* alpha);

int CreateBlankGraph(Size size);

// Alpha needs hardware drawing.
int CreateDrawableScreenGraph(Size size, bool alpha);

// `paletteBits` is 4 or 8 for a palette graph, and otherwise 0.
int CreateBlankGraphWithSettings(const GraphCreateSettings& settings, Size size, int paletteBits = 0,
                                 bool async = false);

// Load an image of the same size into an existing graph, and so into those that share its pixels. 0 or -1.
int RefillGraphFromImageFile(std::string_view path, int graph, bool mirror = false);
int RefillGraphFromMemImage(ImageFileBytes file, int graph, bool mirror = false);

// An image cut into equal cells, counted row by row. A mirrored image is counted from the right.
struct CellGrid {
  int columns = 0;
  int rows = 0;
  Size cell;
};

// Fill `cells` with one graph each, all sharing one image. On failure they return -1 and every entry is -1.
int CreateDividedGraphsFromImageInMemory(ImageFileBytes file, const CellGrid& grid, std::span<int> cells,
                                         bool mirror = false);
int CreateDividedGraphsFromSettings(const LoadGraphSettings& settings, ImageFileBytes file, const CellGrid& grid,
                                    std::span<int> cells, bool mirror, bool async);

// Loads an image of the same layout into existing cells.
int RefillDividedGraphs(ImageFileBytes file, const CellGrid& grid, std::span<const int> cells, bool mirror = false);

// Draws an image that is not worth keeping as a graph; transparently if it has alpha.
int DrawBaseImageViaTempGraph(Point at, const BaseImage& image);

}  // namespace varur
