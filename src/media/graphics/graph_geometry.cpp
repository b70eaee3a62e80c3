/*
 * Works out where the corners of a piece of a graph land on the target, along with their texture
 * coordinates. MapUpright clips the edges and moves the texture coordinates to match; the rotated,
 * bilinear and triangle mappings go through MapCorners and clip nothing. SnapRotation chooses the
 * anchor that MapRotated turns about. A mapped quad can then be tested, inset or cut into a grid.
 * The code relies on corners in the order top left, top right, bottom left, bottom right.
 */
#include "media/graphics/graph_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varur {
namespace {

MappedQuad MapCorners(const GraphDrawInfo& part, auto place) {
  MappedQuad quad;
  for (std::size_t i = 0; i < quad.size(); ++i) {
    const auto [x, y, u, v] = part.vertices[i];
    quad[i] = {place(PointF{x, y}, i), {u, v}, {x, y}};
  }
  return quad;
}

// One edge of an upright quad, along the axis that crosses it.
struct Edge {
  float at = 0;
  float texture = 0;
  float inGraph = 0;
  float clipped = 0;
};

// A distance on the target in units of a texture's side, of which a pixel of the graph is `scale` pixels.
float InTextureUnits(float distance, float scale, float textureSide, TexelArithmetic arithmetic) {
  const float pixels = textureSide * scale;
  return arithmetic == TexelArithmetic::kReciprocal ? distance * (1 / pixels) : distance / pixels;
}

// An edge outside the clip moves to the limit, and its texture coordinate moves by the same
// distance. At origin 90 and scale 2, the edge at 0 lands on 90; a low limit of 100 clips it by
// 10, which in a texture of 64 is 10 / 128, or 0.078125. At the high limit the distance is
// negative.
Edge PlaceEdge(float inGraph, float texture, float origin, float scale, int textureSide, float low, float high,
               TexelArithmetic arithmetic) {
  const float at = origin + scale * inGraph;
  if (at >= low && at <= high) return {at, texture, inGraph};
  const float limit = at < low ? low : high;
  const float clipped = limit - at;
  return {limit, texture + InTextureUnits(clipped, scale, static_cast<float>(textureSide), arithmetic), inGraph,
          clipped};
}

// One corner lies in [other - 0.01, other + 0.01), either way round.
bool IsLevel(float first, float second, EdgeAlignment alignment) {
  if (alignment == EdgeAlignment::kJustAboveWhole) return std::abs(second - first) <= 0.01f;
  const auto near = [](float a, float b) { return b >= a - 0.01f && b < a + 0.01f; };
  // The test for equality matters far out: near 1000000 floats lie 0.0625 apart, so adding 0.01
  // changes nothing and `near` would reject two equal values.
  return first == second || near(first, second) || near(second, first);
}

// Near whole: the fraction of the magnitude lies below a thousandth or above 0.999.
bool IsWhole(float value, EdgeAlignment alignment) {
  // This form takes 3.00005 but not 2.99995, whose truncated part is 2. The other takes both.
  if (alignment == EdgeAlignment::kJustAboveWhole) return std::abs(value - std::trunc(value)) < 0.0001f;
  const float magnitude = std::abs(value);
  const float fraction = magnitude - std::trunc(magnitude);
  return fraction < 0.001f || fraction > 0.999f;
}

void AlignEdges(MappedQuad& quad, float PointF::* axis, EdgeAlignment alignment) {
  const float first = quad[0].at.*axis;
  const auto level = [&](const MappedCorner& other) { return IsLevel(first, other.at.*axis, alignment); };
  // The first corner is level with one neighbour when the quad is upright and with the other after
  // a quarter turn, so either will do. All four corners then move together, which keeps the shape.
  if (!IsWhole(first, alignment) || !(level(quad[2]) || level(quad[1]))) return;
  for (MappedCorner& corner : quad) corner.at.*axis -= 0.5f;
}

PointF Scaled(PointF p, float factor) { return {p.x * factor, p.y * factor}; }

// By a thousandth of a texel, except at the texture's own border.
void InsetInsideTexture(float& first, float& last, float texels) {
  // The span divided by its texels is one texel. From 0.25 to 0.75 over 128 texels that is
  // 0.00390625, so each end moves in by about 0.0000039.
  const float inset = (last - first) / texels * 0.001f;
  if (first >= 0.000001f) first += inset;
  if (last <= 0.99999f) last -= inset;
}

constexpr float kGridSteps = kGridSide - 1;

// Each point is worked out afresh from the ends, so no rounding builds up from one to the next.
CornerGrid WalkByShares(const MappedQuad& quad, PointF firstUv, PointF lastUv) {
  const auto step = [](PointF from, PointF to, int index) {
    return from + Scaled(to - from, static_cast<float>(index) / kGridSteps);
  };
  CornerGrid grid;
  for (int row = 0; row < kGridSide; ++row) {
    const PointF left = step(quad[0].at, quad[2].at, row);
    const PointF right = step(quad[1].at, quad[3].at, row);
    for (int column = 0; column < kGridSide; ++column) {
      grid[row][column] = {step(left, right, column), {step(firstUv, lastUv, column).x, step(firstUv, lastUv, row).y}};
    }
  }
  return grid;
}

// The rounding of each addition carries on to the next point.
CornerGrid WalkBySteps(const MappedQuad& quad, PointF firstUv, PointF lastUv) {
  const auto stepOf = [](PointF from, PointF to) {
    return PointF{(to.x - from.x) / kGridSteps, (to.y - from.y) / kGridSteps};
  };
  const PointF leftStep = stepOf(quad[0].at, quad[2].at);
  const PointF rightStep = stepOf(quad[1].at, quad[3].at);
  const PointF uvStep = stepOf(firstUv, lastUv);
  CornerGrid grid;
  PointF left = quad[0].at;
  PointF right = quad[1].at;
  float v = firstUv.y;
  for (auto& row : grid) {
    // The left and right edges need not be parallel, so each row has a step of its own.
    const PointF columnStep = stepOf(left, right);
    PointF at = left;
    float u = firstUv.x;
    for (MappedCorner& corner : row) {
      corner = {at, {u, v}};
      at = at + columnStep;
      u += uvStep.x;
    }
    left = left + leftStep;
    right = right + rightStep;
    v += uvStep.y;
  }
  return grid;
}

}  // namespace

// A rectangle wholly inside the clip gets endless bounds, so PlaceEdge leaves its edges alone even
// if float rounding puts one slightly past the clip.
RectF UprightClip(const Rect& inWholePixels, const Rect& clip) {
  constexpr float kEndless = std::numeric_limits<float>::infinity();
  return clip.Contains(Ordered(inWholePixels)) ? RectF{-kEndless, -kEndless, kEndless, kEndless} : ToFloat(clip);
}

// Adds the distance that PlaceEdge cut off, in units of the blend texture. 16 pixels into a side
// of 64, with 10 clipped at scale 2, gives 0.25 + 0.078125. The two forms differ only in rounding.
float BlendCoordinate(float inBlend, float clipped, float scale, float textureSide, TexelArithmetic arithmetic) {
  if (arithmetic == TexelArithmetic::kDivide) return inBlend / textureSide + clipped / (textureSide * scale);
  const float reciprocal = 1 / textureSide;
  return inBlend * reciprocal + clipped * (reciprocal / scale);
}

std::optional<MappedQuad> MapUpright(const GraphDrawInfo& part, PointF origin, SizeF scale, const RectF& clip,
                                     TexelArithmetic arithmetic) {
  const Size texture = part.piece->textureSize;
  const auto column = [&](const QuadVertex& corner) {
    return PlaceEdge(corner.x, corner.u, origin.x, scale.width, texture.width, clip.left, clip.right, arithmetic);
  };
  const auto row = [&](const QuadVertex& corner) {
    return PlaceEdge(corner.y, corner.v, origin.y, scale.height, texture.height, clip.top, clip.bottom, arithmetic);
  };
  const Edge left = column(part.vertices[0]);
  const Edge right = column(part.vertices[1]);
  const Edge top = row(part.vertices[0]);
  const Edge bottom = row(part.vertices[2]);
  // A part wholly beyond one side of the clip has both edges moved to the same limit, so this
  // drops it, as it does one scaled to nothing.
  if (left.at == right.at || top.at == bottom.at) return std::nullopt;

  const auto corner = [&](const Edge& x, const Edge& y) {
    return MappedCorner{{x.at, y.at}, {x.texture, y.texture}, {x.inGraph, y.inGraph}, {x.clipped, y.clipped}, scale};
  };
  return MappedQuad{corner(left, top), corner(right, top), corner(left, bottom), corner(right, bottom)};
}

RotationAnchor SnapRotation(PointF center, Size size, bool scaled) {
  constexpr float kNoFraction = 1e-5f;
  constexpr PointF kHalfPixel{0.5f, 0.5f};
  const PointF whole = ToFloat(Truncate(center));
  const PointF middle = Scaled(ToFloat(Point{size.width, size.height}), 0.5f);
  // A fraction on either axis sends the centre to the middle of its pixel, 100.25 to 100.5.
  // Unscaled and unturned, a width of 4 then starts at 98.5, and one of 5 at 98, which AlignEdges
  // brings to 97.5.
  if (std::abs(center.x - whole.x) >= kNoFraction || std::abs(center.y - whole.y) >= kNoFraction) {
    return {whole + kHalfPixel, middle, EdgeAlignment::kNearWhole};
  }
  if (scaled) return {whole, middle};
  // Two odd sides have their middle on half a pixel, so the centre moves by half as well: 5 wide
  // at 100 starts at 99.5 - 2.5, or 97. Otherwise the pivot is rounded down to a whole pixel.
  if (size.width % 2 != 0 && size.height % 2 != 0) return {whole - kHalfPixel, middle};
  return {whole, ToFloat(Point{size.width / 2, size.height / 2})};
}

MappedQuad MapRotated(const GraphDrawInfo& part, const RotationAnchor& anchor, SizeF scale, SinCos<float> turn) {
  // Scaling comes before turning, so it works along the graph's own sides.
  MappedQuad quad = MapCorners(part, [&](PointF corner, std::size_t) {
    const float dx = (corner.x - anchor.pivot.x) * scale.width;
    const float dy = (corner.y - anchor.pivot.y) * scale.height;
    return PointF{dx * turn.cos - dy * turn.sin, dx * turn.sin + dy * turn.cos} + anchor.center;
  });
  if (anchor.alignEdges != EdgeAlignment::kNone) {
    AlignEdges(quad, &PointF::x, anchor.alignEdges);
    AlignEdges(quad, &PointF::y, anchor.alignEdges);
  }
  return quad;
}

// Goes down the left and the right edge by the same share, then across between the two points, in
// double precision until the end. Neither side of `graph` may be 0.
MappedQuad MapBilinear(const GraphDrawInfo& part, SizeF graph, const Quad& quad) {
  const double perWidth = 1.0 / graph.width;
  const double perHeight = 1.0 / graph.height;
  return MapCorners(part, [&](PointF corner, std::size_t) {
    const double across = corner.x * perWidth;
    const double down = corner.y * perHeight;
    const auto mix = [](double from, double to, double share) { return from + share * (to - from); };
    const auto along = [&](float PointF::* axis) {
      return static_cast<float>(mix(mix(quad.topLeft.*axis, quad.bottomLeft.*axis, down),
                                    mix(quad.topRight.*axis, quad.bottomRight.*axis, down), across));
    };
    return PointF{along(&PointF::x), along(&PointF::y)};
  });
}

// Each share is the edge times the distance, then divided by the side, rounded in single precision at every step.
MappedQuad MapByTriangles(const GraphDrawInfo& part, SizeF graph, const Quad& quad) {
  const auto share = [](PointF edge, float distance, float side) {
    return PointF{edge.x * distance / side, edge.y * distance / side};
  };
  return MapCorners(part, [&](PointF corner, std::size_t index) {
    const auto [width, height] = graph;
    // Each triangle is spanned from its own corner, top left or bottom right. On the diagonal from
    // top right to bottom left both formulas give the same point, apart from rounding, so the
    // halves meet.
    if (part.aboveDiagonal[index]) {
      return quad.topLeft + share(quad.topRight - quad.topLeft, corner.x, width) +
             share(quad.bottomLeft - quad.topLeft, corner.y, height);
    }
    return quad.bottomRight + share(quad.bottomLeft - quad.bottomRight, width - corner.x, width) +
           share(quad.topRight - quad.bottomRight, height - corner.y, height);
  });
}

// Both pairs of opposite sides are compared: in single precision the two skews can round to either side of a pixel.
bool IsParallelogram(const MappedQuad& quad) {
  const PointF across = (quad[1].at - quad[0].at) - (quad[3].at - quad[2].at);
  const PointF down = (quad[2].at - quad[0].at) - (quad[3].at - quad[1].at);
  // A skew of 0.5 passes on either axis and one of 1 doesn't.
  const auto within = [](PointF skew) { return std::abs(skew.x) < 1 && std::abs(skew.y) < 1; };
  return within(across) && within(down);
}

MappedQuad InsetBySixteenthTexel(MappedQuad quad, Size texture) {
  const SizeF size = ToFloat(texture);
  const PointF inset{0.0625f / size.width, 0.0625f / size.height};
  for (std::size_t i = 0; i < quad.size(); ++i) {
    // Even indices are the left corners and the first two the top ones, so each moves inwards
    // while u grows to the right and v downwards. In a texture 64 wide the move is about 0.00098.
    quad[i].uv = quad[i].uv + PointF{i % 2 == 0 ? inset.x : -inset.x, i < 2 ? inset.y : -inset.y};
  }
  return quad;
}

// Only the first and last corners' texture coordinates are read, so the texture area has to be an
// upright rectangle. Their distance in the graph serves as the number of texels and must not be 0
// on either axis.
CornerGrid Subdivide(const MappedQuad& quad, GridSteps steps) {
  PointF firstUv = quad[0].uv;
  PointF lastUv = quad[3].uv;
  const PointF texels = quad[3].inGraph - quad[0].inGraph;
  InsetInsideTexture(firstUv.x, lastUv.x, texels.x);
  InsetInsideTexture(firstUv.y, lastUv.y, texels.y);
  return steps == GridSteps::kShares ? WalkByShares(quad, firstUv, lastUv) : WalkBySteps(quad, firstUv, lastUv);
}

}  // namespace varur
