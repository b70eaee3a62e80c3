// Cuts an image into the textures that a device can hold, and a graph into the parts that lie in each.
#pragma once

#include <span>
#include <vector>

#include "media/base/tracked.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_record.h"

namespace varur {

inline constexpr int kBlockSide = 4;  // of the blocks of a compressed image

constexpr int RoundUpToBlock(int value) { return (value + kBlockSide - 1) & -kBlockSide; }
constexpr Rect RoundUpToBlocks(const Rect& r) {
  return {RoundUpToBlock(r.left), RoundUpToBlock(r.top), RoundUpToBlock(r.right), RoundUpToBlock(r.bottom)};
}

struct TextureLimits {
  int maxSize = 0;
  bool powerOfTwo = false;
  bool square = false;
  bool blocks = false;  // sides are multiples of kBlockSide
};

// The sizes of the textures along one side of an image.
std::vector<int> ListTextureSplitSizes(int size, const TextureLimits& limits);

// Row by row, without their textures. None if the image would need more than 256.
TrackedVector<TexturePiece> LayOutTexturePieces(Size image, const TextureLimits& limits);

// For the graph at `position` of the image. Where its edges fall between pixels, the whole-pixel fields cover them.
TrackedVector<GraphDrawInfo> ListGraphParts(std::span<TexturePiece> pieces, PointF position, SizeF size);

}  // namespace varur
