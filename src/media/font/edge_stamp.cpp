/*
 * Builds a square mask of zeros and ones around a centre cell, from a written pattern for edge
 * sizes 0 to 4 and from a filled circle above that.
 */
#include "media/font/edge_stamp.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "media/image/image_operations.h"

namespace varur {
namespace {

constexpr std::string_view kFourNeighbours =
    ".#."
    "#.#"
    ".#.";

// By edge size. Larger ones are circles.
constexpr std::array<std::string_view, 5> kEdgeStampTable{
    ".",

    "###"
    "#.#"
    "###",

    ".###."
    "#####"
    "#####"
    "#####"
    ".###.",

    "...#..."
    ".#####."
    ".#####."
    "#######"
    ".#####."
    ".#####."
    "...#...",

    "..#####.."
    ".#######."
    "#########"
    "#########"
    "#########"
    "#########"
    "#########"
    ".#######."
    "..#####..",
};

void DrawDisc(BytePlane& plane, int radius) {
  // White is entry 1, so a disc holds the same ones as a pattern. The brush points at this format
  // and at the plane's bytes, so both must outlive it.
  const ColorFormat blackAndWhite = PaletteFormat({ColorU8{}, MakeColorU8(255, 255, 255, 0)}, false);
  BaseImage brush =
      BorrowBaseImage({reinterpret_cast<std::byte*>(plane.bytes.data()), plane.size.width, &blackAndWhite}, plane.size);
  DrawCircleToBaseImage(brush, {radius, radius}, radius, {255, 255, 255}, CircleStyle::kFilled);
}

}  // namespace

EdgeStamp::EdgeStamp(int edgeSize, Neighbours neighbours) {
  // Size 2 gives 5 x 5 cells. DrawDisc relies on the zeros, as it draws only the circle.
  shape_.Reset({2 * edgeSize + 1, 2 * edgeSize + 1});
  if (edgeSize >= std::ssize(kEdgeStampTable)) {
    DrawDisc(shape_, edgeSize);
    return;
  }
  const bool cross = edgeSize == 1 && neighbours == Neighbours::kFour;
  // A pattern needs exactly one mark per cell: 49 for size 3.
  std::ranges::transform(cross ? kFourNeighbours : kEdgeStampTable[edgeSize], shape_.bytes.begin(),
                         [](char mark) { return mark == '#'; });
}

}  // namespace varur
