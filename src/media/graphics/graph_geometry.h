// Where the pieces of a graph land on the target, for each way of drawing it on a device.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "media/base/numeric.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/painter.h"

namespace varur {

struct MappedCorner {
  PointF at;          // on the target
  PointF uv;          // in the piece's texture
  PointF inGraph;     // which is where a blend graph is read
  PointF clipped;     // how far clipping moved the corner on the target; a blend graph's coordinates follow it
  SizeF scale{1, 1};  // of the graph on the target, over which `clipped` reaches into the graph
};

// How a device turns a distance on the target into texture units: by dividing it by the texture's side (times the
// graph's scale), or by multiplying it by the reciprocal of that.
enum class TexelArithmetic : std::uint8_t { kDivide, kReciprocal };

// A blend texture's coordinate along one axis, of a corner `inBlend` pixels into the blend texture's part.
float BlendCoordinate(float inBlend, float clipped, float scale, float textureSide, TexelArithmetic arithmetic);

// Top-left, top-right, bottom-left, bottom-right.
using MappedQuad = std::array<MappedCorner, 4>;

// What an upright draw is cut to: nothing when it lies inside the clip rectangle in whole pixels, since the device
// keeps to the clip rectangle anyway; else the clip rectangle.
RectF UprightClip(const Rect& inWholePixels, const Rect& clip);

// The part scaled about the graph's top-left corner, which lands on `origin`, and cut to `clip`. Nothing if none is
// left.
std::optional<MappedQuad> MapUpright(const GraphDrawInfo& part, PointF origin, SizeF scale, const RectF& clip,
                                     TexelArithmetic arithmetic);

// Which upright edges of a turned graph move back by half a pixel: those on whole coordinates, as each device
// judges them.
enum class EdgeAlignment {
  kNone,
  kNearWhole,       // within a thousandth of a whole magnitude, with the other corner in [c - 0.01, c + 0.01)
  kJustAboveWhole,  // from a whole coordinate up to a ten-thousandth above it
};

struct RotationAnchor {
  PointF center;  // on the target
  PointF pivot;   // the point of the graph that lands there
  EdgeAlignment alignEdges = EdgeAlignment::kNone;
};

// For sampling the nearest texel where pixel centres lie at halves: an unscaled graph lands on whole pixels.
RotationAnchor SnapRotation(PointF center, Size size, bool scaled);

MappedQuad MapRotated(const GraphDrawInfo& part, const RotationAnchor& anchor, SizeF scale, SinCos<float> turn);

// The graph spread over the quad bilinearly; or as two triangles, each mapped evenly.
MappedQuad MapBilinear(const GraphDrawInfo& part, SizeF graph, const Quad& quad);
MappedQuad MapByTriangles(const GraphDrawInfo& part, SizeF graph, const Quad& quad);

// To within a pixel.
bool IsParallelogram(const MappedQuad& quad);

// Keeps a turned quad from sampling its neighbours in the texture.
MappedQuad InsetBySixteenthTexel(MappedQuad quad, Size texture);

// Two triangles would show a crease in a quad that is no parallelogram, so it is drawn as a grid of small ones.
inline constexpr int kGridSide = 8;
using CornerGrid = std::array<std::array<MappedCorner, kGridSide>, kGridSide>;  // [row][column]
// How the grid's points are walked: each as its share of the way, or by adding equal steps in single precision.
enum class GridSteps : std::uint8_t { kShares, kAdded };
CornerGrid Subdivide(const MappedQuad& quad, GridSteps steps = GridSteps::kShares);

}  // namespace varur
