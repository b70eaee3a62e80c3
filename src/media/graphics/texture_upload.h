// Sends pixels from memory into a graph's textures. They are converted on the calling thread, which may be a loading
// one.
#pragma once

#include <cstddef>

#include "media/base/buffer.h"
#include "media/graphics/graph_transfer.h"

namespace varur {

// Texels in a texture's own format. Blocks always fill their level, and `pitch` is then that of a row of blocks.
struct TexelRows {
  int face = 0;
  int level = 0;
  Rect area;
  const std::byte* bytes = nullptr;
  int pitch = 0;
  bool byImage = false;    // placed by the image that graphs share, not by one graph's parts
  bool onlyPiece = false;  // of an image of one face in one texture
};

// What a back end hangs on a TexturePiece.
class DeviceTexture : public DeviceObject {
 public:
  // Null for a texture of blocks.
  virtual const ColorFormat* PixelFormat() const = 0;
  // On the main thread, with nothing queued.
  virtual bool Write(const TexelRows& rows) = 0;
  // Whether the row below the image's bottom edge gets the edge's pixels, and with it the column past its right edge.
  virtual bool RepeatsEdges() const { return true; }
  // Whether the column past the image's right edge gets the edge's pixels, as the row below its bottom does.
  virtual bool RepeatsEdgeColumn() const { return true; }
};

// Where the image ends inside its texture, filtering reads one texel further: `area` of the texture, with the row below
// and, if `column`, the column beside the `used` part where it ends there.
Rect AreaWithBorder(const Rect& area, Size used, Size texture, bool column);

// What a back end logs when the memory for converted pixels cannot be had: in the main thread's buffer, or in a loading
// thread's own for a texture of one level or of several.
struct UploadFailures {
  const char16_t* mainThread = kNoUploadMemory;
  const char16_t* ownOneLevel = kNoUploadMemory;
  const char16_t* ownLevels = kNoUploadMemory;

  static constexpr const char16_t* kNoUploadMemory =
      u"テクスチャへ転送する画像を一時的に格納するメモリ領域の確保に失敗しました";
};

// Mip levels that the image does not carry are made by halving. Blocks can only fill a whole texture. The buffer is
// kept from one upload to the next, and only grows.
bool UploadImageToGraph(const GraphRecord& graph, const ImageTransfer& transfer, Buffer& mainThreadBuffer,
                        const UploadFailures& failures = {});

}  // namespace varur
