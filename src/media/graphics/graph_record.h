// What lies behind a graph handle, for the modules that draw or fill graphs. A record says which rectangle of an image
// the graph shows; the image holds the pixels and is shared by all graphs derived from one another.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "media/base/handle_table.h"
#include "media/base/tracked.h"
#include "media/graphics/coordinates.h"
#include "media/graphics/draw_graph.h"
#include "media/graphics/graph_movie.h"
#include "media/graphics/texture_format.h"
#include "media/raster/mem_img.h"

namespace varur {

// What a back end hangs on a record. Destroying it releases the device's objects, so its destructor also draws what is
// still queued with them and unbinds them. That happens on the main thread, while the back end exists.
class DeviceObject {
 public:
  virtual ~DeviceObject() = default;
};

// One of the textures that an image is cut into.
struct TexturePiece {
  Rect area;         // the part of the image that it holds, from the texture's top-left corner on
  Size textureSize;  // may be larger
  std::unique_ptr<DeviceObject> texture;
};

enum class DepthFormat { k16 = 0, k24 = 1, k32 = 2 };

struct GraphOriginalImage {
  int SurfaceCount() const { return desc.cubeMap ? kCubeFaceCount : 1; }
  bool HasSurface(int surface, int mipLevel) const {
    return surface >= 0 && surface < SurfaceCount() && mipLevel >= 0 && mipLevel < desc.mipLevelCount;
  }

  TextureFormatDesc desc;
  TextureFormat format = TextureFormat::kRgb16;
  Size size;
  std::uint32_t transparentColor = 0;  // 0xRRGGBB
  bool depthBuffer = false;
  DepthFormat depthFormat = DepthFormat::k16;
  bool singleTexture = false;

  TrackedVector<TexturePiece> pieces{TrackedAllocator<TexturePiece>()};  // with `desc.hardware`
  MemImg pixels;                                                         // without
  std::unique_ptr<GraphMovie> movie;
};

// The part of a graph that lies in one texture.
struct GraphDrawInfo {
  Point destination;  // in the graph
  Point source;       // in the texture
  Size size;
  PointF destinationF;
  PointF sourceF;
  SizeF sizeF;

  // Top-left, top-right, bottom-left, bottom-right, positioned in the graph.
  std::array<QuadVertex, 4> vertices;
  // Whether each lies on or above the graph's diagonal from top-right to bottom-left.
  std::array<bool, 4> aboveDiagonal{};

  TexturePiece* piece = nullptr;
};

struct GraphRecord : HandleObject {
  bool IsTexture() const { return image->desc.hardware; }
  bool CoversImage() const { return usePosition == Point{} && size == image->size; }
  Rect Bounds() const { return Rect::At({}, size); }

  std::shared_ptr<GraphOriginalImage> image;  // null only while the graph loads
  Point usePosition;                          // of the graph in its image
  Size size;
  PointF usePositionF;  // between pixels for glyph cells
  SizeF sizeF;

  TrackedVector<GraphDrawInfo> parts{
      TrackedAllocator<GraphDrawInfo>()};  // of a texture graph, in the order of the pieces
  MemImg view;                             // of a software graph

  std::shared_ptr<const GraphReloadSource> reloadSource;
  Point imageOrigin;  // of the graph in the picture that was last transferred into it

  bool keep = false;
  bool keepUntilShutdown = false;
  bool deleteOnDeviceRestore = false;
  bool* deletedFlag = nullptr;

 private:
  bool OnDelete() override;
};

// Null for anything but a live graph, also while graphics are not started. Completes a pending load.
GraphRecord* LookupGraphRecord(int graph);

// Only while graphics are started.
HandleTable<GraphRecord>& GraphTable();

// Brings the frame of a graph that shows a movie up to date.
inline void UpdateGraphMovie(const GraphRecord& graph) {
  if (graph.image->movie) graph.image->movie->UpdateFrame();
}

}  // namespace varur
