// Flat and affinely textured triangles, and quads made of two.
#include <algorithm>
#include <cstdlib>

#include "media/raster/draw.h"
#include "media/raster/painter.h"

namespace varur::raster {
namespace {

using Vertices = std::array<MemImgVertex, 3>;

constexpr Fixed CenterOf(int pixel) { return pixel * kOne + kOne / 2; }

// Twice the area; positive when the corners run anticlockwise on the screen.
std::int64_t SignedArea(const MemImgVertex& a, const MemImgVertex& b, const MemImgVertex& c) {
  return std::int64_t{c.x - a.x} * (b.y - a.y) - std::int64_t{b.x - a.x} * (c.y - a.y);
}

bool Drawable(const Vertices& vertices) {
  const auto inReach = [](const MemImgVertex& vertex) {
    const auto [low, high] = std::minmax({vertex.x, vertex.y, vertex.u, vertex.v});
    return low >= -kMaxReach && high <= kMaxReach;
  };
  return std::ranges::all_of(vertices, inReach) && SignedArea(vertices[0], vertices[1], vertices[2]) != 0;
}

struct Edge {
  Fixed start;
  Fixed slope;

  static Edge Between(Fixed from, Fixed to, int rows) { return {from, rows == 0 ? 0 : (to - from) / rows}; }
  Fixed After(int rows) const { return start + slope * rows; }
};

// Hands `draw` the part of each row that lies in the painter's area, from the top down.
void ForEachSpan(const Painter& painter, Vertices vertices, const auto& draw) {
  std::ranges::sort(vertices, {}, &MemImgVertex::y);
  const auto& [top, middle, bottom] = vertices;
  const bool bendsLeft = SignedArea(top, middle, bottom) > 0;

  const auto drawHalf = [&](int firstRow, int rows, Edge bent, Edge straight) {
    const Edge left = bendsLeft ? bent : straight;
    const Edge right = bendsLeft ? straight : bent;
    const int end = std::min(firstRow + rows, painter.Area().bottom);
    for (int y = std::max(firstRow, painter.Area().top); y < end; ++y) {
      const Rect row =
          painter.Clip(ToPixel(left.After(y - firstRow)), y, ToPixel(right.After(y - firstRow)) + 1, y + 1);
      if (!row.Empty()) draw(Span{y, row.left, row.right});
    }
  };

  const int upperRows = middle.y - top.y;
  const int lowerRows = bottom.y - middle.y;
  const Edge longEdge = Edge::Between(CenterOf(top.x), CenterOf(bottom.x), upperRows + lowerRows);
  drawHalf(top.y, upperRows, Edge::Between(CenterOf(top.x), CenterOf(middle.x), upperRows), longEdge);

  // A bend on the right starts a hair outside the middle corner.
  const Fixed bendX = CenterOf(middle.x) + (!bendsLeft && upperRows > 0 ? 1 : 0);
  drawHalf(middle.y, lowerRows, Edge::Between(bendX, CenterOf(bottom.x), lowerRows),
           {longEdge.After(upperRows), longEdge.slope});
}

// Which place in the source each target pixel shows, exactly: over a long row, steps rounded to a fixed number of bits
// would fall short of each source pixel's edge by more and more, and finally reach past the triangle's far corner.
class TextureMap {
 public:
  explicit TextureMap(const Vertices& vertices)
      : anchor_(vertices[0]), parts_(std::abs(SignedArea(vertices[0], vertices[1], vertices[2]))), exact_(parts_) {
    const auto& [a, b, c] = vertices;
    const std::int64_t sign = SignedArea(a, b, c) > 0 ? 1 : -1;
    // Times the area, the change from one column or row to the next.
    const auto axis = [&](int origin, std::int64_t toB, std::int64_t toC) {
      const std::int64_t perColumn = sign * (toC * (b.y - a.y) - toB * (c.y - a.y));
      const std::int64_t perRow = sign * (toB * (c.x - a.x) - toC * (b.x - a.x));
      // A pixel whose middle falls exactly between two source pixels shows the one further on in the pixel, so that
      // a source running backwards shows its first pixel, not one past its end.
      const ExactPlace start = perColumn + perRow < 0 ? ExactPlace{origin - 1, parts_ - 1} : ExactPlace{origin, 0};
      return Axis{start, exact_.Of(perColumn), exact_.Of(perRow)};
    };
    u_ = axis(a.u, b.u - a.u, c.u - a.u);
    v_ = axis(a.v, b.v - a.v, c.v - a.v);
    courseU_ = {parts_, u_.across};
    courseV_ = {parts_, v_.across};
  }

  TextureMap(const TextureMap&) = delete;
  TextureMap& operator=(const TextureMap&) = delete;

  ExactPath At(int x, int y) const {
    const std::int64_t dx = std::int64_t{x} - anchor_.x;
    const std::int64_t dy = std::int64_t{y} - anchor_.y;
    const auto place = [&](const Axis& axis) {
      return exact_.Plus(axis.start, exact_.Plus(exact_.Times(dx, axis.across), exact_.Times(dy, axis.down)));
    };
    return {{&courseU_, place(u_)}, {&courseV_, place(v_)}};
  }

 private:
  struct Axis {
    ExactPlace start;  // at the anchor
    ExactPlace across;
    ExactPlace down;
  };

  MemImgVertex anchor_;
  std::int64_t parts_;  // twice the triangle's area, in pixels
  PlaceArithmetic exact_;
  Axis u_;
  Axis v_;
  ExactCourse courseU_;
  ExactCourse courseV_;
};

}  // namespace

void Triangle(MemImg& target, const MemImgDrawState& state, const Source& source, const Vertices& vertices) {
  const auto painter = TexturePainter::Make(target, state, source);
  if (!painter || !Drawable(vertices)) return;
  const TextureMap map(vertices);
  ForEachSpan(*painter, vertices, [&](Span span) { painter->DrawMapped(span, map.At(span.left, span.y)); });
}

void Triangle(MemImg& target, const MemImgDrawState& state, const std::array<Point, 3>& corners, std::uint32_t color) {
  Vertices vertices;
  std::ranges::transform(corners, vertices.begin(), [](Point corner) { return MemImgVertex{corner.x, corner.y}; });
  const auto painter = SolidPainter::Make(target, state, color, SolidPainter::BrightScale::k255);
  if (!painter || target.Layout().alpha || !Drawable(vertices)) return;
  ForEachSpan(*painter, vertices, [&](Span span) { painter->Fill(span); });
}

void QuadTransform(MemImg& target, const MemImgDrawState& state, const Source& source,
                   const std::array<Point, 4>& corners) {
  const auto [width, height] = source.image.Extent();
  const MemImgVertex topLeft{corners[0].x, corners[0].y, 0, 0};
  const MemImgVertex topRight{corners[1].x, corners[1].y, width, 0};
  const MemImgVertex bottomLeft{corners[2].x, corners[2].y, 0, height};
  const MemImgVertex bottomRight{corners[3].x, corners[3].y, width, height};
  Triangle(target, state, source, {topLeft, topRight, bottomLeft});
  Triangle(target, state, source, {topRight, bottomLeft, bottomRight});
}

}  // namespace varur::raster
