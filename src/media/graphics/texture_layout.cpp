/*
 * Works out how an image is spread over textures, and which stretch of each a graph shows.
 * LayOutTexturePieces splits width and height separately, crosses the two lists into a grid, cuts
 * it into squares if the limits ask for that, and trims each texture to the image. ListGraphParts
 * intersects a graph with those pieces, one axis at a time, and keeps pointers to them, so the
 * pieces must stay where they are while the parts are in use.
 */
#include "media/graphics/texture_layout.h"

#include <algorithm>
#include <optional>

namespace varur {
namespace {

// Lists may grow past this instead of being cut at it, since a count above it tells
// LayOutTexturePieces to give up.
constexpr std::size_t kMaxPieces = 256;

// Leaves the first square of each piece in its place, and appends the others.
void CutIntoSquares(std::vector<Rect>& textures) {
  // The count is taken beforehand so that appended squares are not cut again, and `whole` is a
  // copy because appending can move the vector's contents.
  for (std::size_t i = 0, count = textures.size(); i < count && textures.size() <= kMaxPieces; ++i) {
    const Rect whole = textures[i];
    const int side = std::min(whole.Width(), whole.Height());
    textures[i] = Rect::At(whole.Origin(), {side, side});
    for (int x = whole.left + side; x < whole.right; x += side)
      textures.push_back(Rect::At({x, whole.top}, {side, side}));
    for (int y = whole.top + side; y < whole.bottom; y += side)
      textures.push_back(Rect::At({whole.left, y}, {side, side}));
  }
}

// Along one axis, the stretch that a graph and a piece have in common.
struct Overlap {
  float destination;
  float source;
  float length;
  int wholeLength;
};

std::optional<Overlap> FindOverlap(float graphStart, float graphLength, int pieceStart, int pieceLength) {
  // Less of a pixel than this is rounding error, and not worth a column.
  constexpr float kNegligibleFraction = 0.01f;

  // A graph of length 100 at 200 takes 56 pixels from source 200 of a piece that covers 0 to 256,
  // and the other 44 from source 0 of the next, at destination 56.
  const float offset = graphStart - static_cast<float>(pieceStart);
  const float destination = std::max(-offset, 0.0f);
  const float source = std::max(offset, 0.0f);
  const float length = std::min(graphLength - destination, static_cast<float>(pieceLength) - source);
  if (!(length > 0)) return std::nullopt;

  // Counted from the whole pixel in which the source starts: 10.5 with a length of 4 reaches 4.5,
  // so 5 pixels are covered. The limit keeps them inside the piece.
  const float reach = source + length - static_cast<float>(Truncate(source));
  const int whole = Truncate(reach) + (reach - static_cast<float>(Truncate(reach)) > kNegligibleFraction);
  return Overlap{destination, source, length, std::min(whole, pieceLength - Truncate(source))};
}

GraphDrawInfo MakePart(TexturePiece& piece, const Overlap& x, const Overlap& y, SizeF graph) {
  GraphDrawInfo part{.destination = Truncate(PointF{x.destination, y.destination}),
                     .source = Truncate(PointF{x.source, y.source}),
                     .size = {x.wholeLength, y.wholeLength},
                     .destinationF = {x.destination, y.destination},
                     .sourceF = {x.source, y.source},
                     .sizeF = {x.length, y.length},
                     .piece = &piece};
  const SizeF texture = ToFloat(piece.textureSize);
  for (std::size_t corner = 0; corner < part.vertices.size(); ++corner) {
    const float across = corner % 2 ? x.length : 0;
    const float down = corner / 2 ? y.length : 0;
    const QuadVertex vertex{x.destination + across, y.destination + down, (x.source + across) / texture.width,
                            (y.source + down) / texture.height};
    part.vertices[corner] = vertex;
    // Measured on the whole graph, from its bottom left to its top right corner, so that all parts
    // agree on one diagonal. The width is not zero, since an overlap was found.
    part.aboveDiagonal[corner] = vertex.y <= graph.height - vertex.x * (graph.height / graph.width);
  }
  return part;
}

}  // namespace

std::vector<int> ListTextureSplitSizes(int size, const TextureLimits& limits) {
  const int smallest = limits.blocks ? kBlockSide : 1;
  const int largest = std::max(limits.maxSize, smallest);
  if (!limits.powerOfTwo && size <= largest) return {limits.blocks ? RoundUpToBlock(size) : size};
  if (size <= smallest) return {smallest};

  int side = largest;
  const auto halveToFit = [&] {
    while (side > size && side > smallest) side /= 2;
  };
  halveToFit();
  // One texture is enough: 300 with a limit of 1024 halves to 256, and doubles to 512.
  if (side <= largest / 2) return {side < size ? 2 * side : side};

  std::vector<int> sides;
  while (sides.size() <= kMaxPieces) {
    sides.push_back(side);
    size -= side;
    if (size <= 0) break;
    // One texture with a little to spare is better than a tail of ever smaller ones.
    if (size > side * 3 / 4 && side < largest) {
      sides.back() *= 2;
      break;
    }
    halveToFit();
  }
  // Two equal small sides come up where halving stops at the side of a block: 261 with a limit of
  // 256 gives 256, 4 and 4, and the last two become 8.
  if (sides.size() >= 2 && sides.end()[-2] == sides.back() && sides.back() <= largest / 2) {
    sides.pop_back();
    sides.back() *= 2;
  }
  return sides;
}

TrackedVector<TexturePiece> LayOutTexturePieces(Size image, const TextureLimits& limits) {
  const std::vector<int> widths = ListTextureSplitSizes(image.width, limits);
  std::vector<Rect> textures;
  for (int y = 0; const int height : ListTextureSplitSizes(image.height, limits)) {
    for (int x = 0; const int width : widths) {
      textures.push_back(Rect::At({x, y}, {width, height}));
      x += width;
    }
    y += height;
  }
  if (limits.square) CutIntoSquares(textures);
  if (textures.size() > kMaxPieces) return TrackedVector<TexturePiece>{TrackedAllocator<TexturePiece>()};

  TrackedVector<TexturePiece> pieces{TrackedAllocator<TexturePiece>()};
  for (const Rect& texture : textures) {
    const Rect used = Intersect(texture, Rect::At({}, image));
    // Padding can hold whole squares: 600 by 10 in 1024 by 16 makes 64 of them, of which the 26
    // from 608 on show nothing of the image.
    if (!used.Empty()) pieces.push_back({used, texture.Extent()});
  }
  return pieces;
}

TrackedVector<GraphDrawInfo> ListGraphParts(std::span<TexturePiece> pieces, PointF position, SizeF size) {
  TrackedVector<GraphDrawInfo> parts{TrackedAllocator<GraphDrawInfo>()};
  for (TexturePiece& piece : pieces) {
    const auto x = FindOverlap(position.x, size.width, piece.area.left, piece.area.Width());
    const auto y = FindOverlap(position.y, size.height, piece.area.top, piece.area.Height());
    if (x && y) parts.push_back(MakePart(piece, *x, *y, size));
  }
  return parts;
}

}  // namespace varur
