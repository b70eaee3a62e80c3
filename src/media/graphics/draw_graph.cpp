/*
 * Turns the calls that draw graphs into calls on a Painter. Most end in RunGraphDraw, which gets
 * one callback for the area that the draw may touch and another that makes the painter's call.
 * Mirrored, pivoted and cut-out draws are first reduced to something simpler: a plain draw, a
 * stretch with swapped edges, a rotation about the centre, a quad, or a draw of a temporary graph.
 * Some calls change the shared DrawState around a nested draw and put it back afterwards. Lists of
 * finished vertices go to RunDraw instead, tinted beforehand in a scratch buffer that is kept
 * between calls.
 */
#include "media/graphics/draw_graph.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>

#include "media/base/buffer.h"
#include "media/base/scope_exit.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_frame.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// Rotation rounds differently on each painter.
constexpr float kRotationMargin = 5;

int DrawAt(PointF at, int graph, bool transparent, Placement placement) {
  return RunGraphDraw(
      graph, transparent, [&](const GraphRecord& record) { return Rect::At(Truncate(at), record.size); },
      [&](Painter& painter, const GraphDraw& draw) { return painter.DrawGraphAt(draw, at, placement); });
}

int DrawStretched(const RectF& corners, int graph, bool transparent, Placement placement) {
  // Mirroring arrives here as reversed corners, so the area is put in order while the painter
  // still gets them reversed and flips the picture.
  return RunGraphDraw(
      graph, transparent, [&](const GraphRecord&) { return Ordered(Truncate(corners)); },
      [&](Painter& painter, const GraphDraw& draw) { return painter.DrawGraphStretched(draw, corners, placement); });
}

RectF Mirrored(RectF corners, Mirror mirror) {
  if (mirror.x) std::swap(corners.left, corners.right);
  if (mirror.y) std::swap(corners.top, corners.bottom);
  return corners;
}

int DrawMirrored(PointF at, int graph, bool transparent, Mirror mirror, Placement placement) {
  // Looked up before the shortcut for no mirroring, because the size is needed below and an
  // invalid graph must give -1.
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  if (!mirror.x && !mirror.y) return DrawAt(at, graph, transparent, placement);
  // Whole-pixel placement measures with the integer size and sub-pixel placement with sizeF, so
  // that a mirrored graph covers the same area as a plain one of its kind.
  const SizeF size = placement == Placement::kWholePixels ? ToFloat(record->size) : record->sizeF;
  return DrawStretched(Mirrored(RectF::At(at, size), mirror), graph, transparent, placement);
}

template <typename Real>
SinCos<float> TurnBy(Real angle) {
  // The type of the angle picks the method: float goes through SinCosByTable, while double is
  // narrowed to float and computed. Callers choose speed or accuracy by the type they pass.
  return std::is_same_v<Real, float> ? SinCosByTable(static_cast<float>(angle))
                                     : SinCosFloat(static_cast<float>(angle));
}

// The rectangle with these offsets from `center`, turned about it.
template <typename Real>
Quad TurnedRect(PointF center, Real left, Real top, Real right, Real bottom, Real angle) {
  const SinCos<float> turn = TurnBy(angle);
  return {TurnAbout(center, left, top, turn), TurnAbout(center, right, top, turn),
          TurnAbout(center, right, bottom, turn), TurnAbout(center, left, bottom, turn)};
}

template <typename Real>
int DrawRotated(const GraphRotation<Real>& rotation, int graph, bool transparent) {
  const auto area = [&](const GraphRecord& record) {
    const auto [width, height] = record.size;
    const auto scaled = [&](int offset) { return static_cast<Real>(offset) * rotation.scale; };
    // These corners serve only the area; the painter gets the rotation itself and works out its
    // own. Halving rounds down, so an odd pixel falls to the right and bottom: a width of 5 at
    // scale 2 runs from -4 to 6 about the centre.
    const Quad turned = TurnedRect(rotation.center, scaled(-(width / 2)), scaled(-(height / 2)),
                                   scaled(width - width / 2), scaled(height - height / 2), rotation.angle);
    const auto [left, right] =
        std::minmax({turned.topLeft.x, turned.topRight.x, turned.bottomRight.x, turned.bottomLeft.x});
    const auto [top, bottom] =
        std::minmax({turned.topLeft.y, turned.topRight.y, turned.bottomRight.y, turned.bottomLeft.y});
    return Truncate(
        RectF{left - kRotationMargin, top - kRotationMargin, right + kRotationMargin, bottom + kRotationMargin});
  };
  return RunGraphDraw(graph, transparent, area, [&](Painter& painter, const GraphDraw& draw) {
    // Decided at compile time, so each painter method is only ever given the rotation of its own
    // type.
    if constexpr (std::is_same_v<Real, float>) {
      return painter.DrawGraphRotatedFast(draw, rotation);
    } else {
      return painter.DrawGraphRotated(draw, rotation);
    }
  });
}

// Hands the draw to the simplest call that can make it.
template <typename Real>
int DrawAboutPivot(PointF at, PointF pivot, Real scaleX, Real scaleY, Real angle, int graph, bool transparent,
                   Mirror mirror) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record) return -1;
  const SizeF size = record->sizeF;
  const bool scaled = scaleX != 1 || scaleY != 1;

  // Exact comparisons are enough here, as a scale or angle that is only nearly neutral still draws
  // correctly through the branches below.
  if (angle == 0 && !scaled) return DrawMirrored(at - pivot, graph, transparent, mirror, Placement::kWholePixels);
  if (angle == 0) {
    // The pivot's point in the graph must land on `at`. With `at` 100, pivot 10, scale 2 and width
    // 32, the edges are 80 and 144, and the pivot lies 20 from the left one. Mirroring afterwards
    // swaps the edges, so the picture flips within the same rectangle and the pivot is not
    // mirrored with it.
    const Real left = at.x - scaleX * pivot.x;
    const Real top = at.y - scaleY * pivot.y;
    const RectF corners{static_cast<float>(left), static_cast<float>(top),
                        static_cast<float>(left + scaleX * size.width), static_cast<float>(top + scaleY * size.height)};
    return DrawGraphStretchedF(Mirrored(corners, mirror), graph, transparent);
  }
  if (!scaled) {
    // DrawRotated turns about the graph's middle, so that middle is first carried around `at` by
    // the same angle. A pivot in the middle gives offsets of 0, and the centre is then `at`
    // itself.
    const PointF center = TurnAbout(at, size.width * 0.5f - pivot.x, size.height * 0.5f - pivot.y, TurnBy(angle));
    return DrawRotated<Real>({center, 1, angle, mirror}, graph, transparent);
  }

  // Offsets of the edges from the pivot, already scaled, so that the corners can be turned about
  // `at`. Scaling has to come before turning: the two scales may differ, and they belong to the
  // graph's own axes. Swapping two offsets mirrors the picture inside the same outline.
  Real left = -scaleX * pivot.x;
  Real right = (size.width - pivot.x) * scaleX;
  Real top = -scaleY * pivot.y;
  Real bottom = (size.height - pivot.y) * scaleY;
  if (mirror.x) std::swap(left, right);
  if (mirror.y) std::swap(top, bottom);
  // A quad's corners are taken as they come, so the half pixel comes off here. Moving `at` rather
  // than the offsets keeps the shift along the screen's axes at any angle.
  if (!state.device.noHalfPixelOffset) at = at - PointF{0.5f, 0.5f};
  return DrawGraphQuadF(TurnedRect(at, left, top, right, bottom, angle), graph, transparent);
}

// Calls `draw(int graph)` with a graph that shows `source` and lives only that long. A source that cannot be cut out
// draws nothing, which the callers do not count as a failure.
int DrawDerived(const Rect& source, int graph, auto draw) {
  const int derived = DeriveGraphFromRect(source, graph);
  if (derived < 0) return 0;
  // Declared before the draw, so the temporary graph is deleted after it on every way out.
  const ScopeExit discard([derived] { DeleteHandleObject(derived); });
  // The result is dropped, so the callers return 0 even when this draw fails.
  draw(derived);
  return 0;
}

std::uint8_t Modulate(std::uint8_t value, std::uint8_t factor) {
  // The product is computed as an int, so it cannot overflow, and the division rounds down: 200 by
  // 128 gives 100. A factor of 255 leaves the value as it was.
  return static_cast<std::uint8_t>(value * factor / 255);
}

// Grows with the longest list and is kept for the next.
TrackedBuffer<ScreenVertex> tintedVertices;

// The result is valid until the next call; nullopt when there is no memory for it.
std::optional<std::span<const ScreenVertex>> Tinted(std::span<const ScreenVertex> vertices, std::uint32_t drawColor) {
  // Full white changes nothing, so the caller's own vertices are returned without a copy.
  if (drawColor == 0xFFFFFFFF || vertices.empty()) return vertices;
  if (tintedVertices.size() < vertices.size() && !tintedVertices.Allocate(vertices.size())) return std::nullopt;
  // The buffer may be longer than this list after an earlier, larger one; only the front part is
  // valid for this call.
  const std::span<ScreenVertex> tinted = tintedVertices.Span().first(vertices.size());
  // The tint goes into a copy, because the caller may draw the same vertices again and they must
  // not darken each time.
  std::ranges::copy(vertices, tinted.begin());
  const ColorU8 tint = ColorU8::FromArgb(drawColor);
  for (ScreenVertex& vertex : tinted) {
    vertex.blue = Modulate(vertex.blue, tint.blue);
    vertex.green = Modulate(vertex.green, tint.green);
    vertex.red = Modulate(vertex.red, tint.red);
    vertex.alpha = Modulate(vertex.alpha, tint.alpha);
  }
  return tinted;
}

}  // namespace

int DrawGraphAt(Point at, int graph, bool transparent) {
  return DrawAt(ToFloat(at), graph, transparent, Placement::kWholePixels);
}

int DrawGraphAtF(PointF at, int graph, bool transparent) {
  return DrawAt(at, graph, transparent, Placement::kSubPixel);
}

int DrawGraphStretched(const Rect& corners, int graph, bool transparent) {
  return DrawStretched(ToFloat(corners), graph, transparent, Placement::kWholePixels);
}

int DrawGraphStretchedF(const RectF& corners, int graph, bool transparent) {
  return DrawStretched(corners, graph, transparent, Placement::kSubPixel);
}

int DrawGraphMirrored(Point at, int graph, bool transparent, Mirror mirror) {
  return DrawMirrored(ToFloat(at), graph, transparent, mirror, Placement::kWholePixels);
}

int DrawGraphMirroredF(PointF at, int graph, bool transparent, Mirror mirror) {
  return DrawMirrored(at, graph, transparent, mirror, Placement::kSubPixel);
}

// Draws the whole graph, shifted, inside a clip rectangle narrowed to the destination. The device is not told of that,
// which keeps its batch going: the back ends cut graphs to DrawState::clip themselves.
int DrawGraphSourceRect(Point at, const Rect& source, int graph, bool transparent, Mirror mirror) {
  WaitWhileInactive();
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (source.Empty() || !record) return -1;
  ClosePendingMaskedArea();
  const PointF corner = ToFloat(at);
  const RectF from = ToFloat(source);
  const SizeF whole = ToFloat(record->size);
  // Moves the whole graph so that the source's corner lands on `at`. For a graph 100 wide, a
  // source from 10 to 30 and `at` 200, the graph goes to 190. Mirrored, it goes to 130: column 29
  // then lands on 200 and column 10 on 219, which fills the same 20 pixels.
  const PointF shift{mirror.x ? from.right - whole.width : -from.left,
                     mirror.y ? from.bottom - whole.height : -from.top};

  const Rect clip = state.clip;
  // The software painter's area has to follow the clip, or it would draw the graph's other parts
  // too. Intersecting with the earlier clip keeps the draw from reaching beyond what the caller
  // allowed.
  state.clip = state.software.area =
      ClipRectToRect(Truncate(RectF::At(corner, {from.right - from.left, from.bottom - from.top})), clip);
  // Must be whole-pixel placement, as that mirrors by record->size, the size that the shift was
  // computed from.
  const int result = DrawMirrored(corner + shift, graph, transparent, mirror, Placement::kWholePixels);
  state.clip = state.software.area = clip;
  // A masked draw has meanwhile set the device's viewport to the narrow rectangle.
  if (state.maskedDrawing && state.backend) SetDrawClipRect(clip);
  return result;
}

int DrawGraphSourceRectF(PointF at, const Rect& source, int graph, bool transparent, Mirror mirror) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (source.Empty() || !record) return -1;
  // One piece of texture can be cut by texture coordinates alone. A graph in several parts, or one
  // in memory, has no single texture to address and takes the way through a temporary graph.
  if (record->parts.size() != 1 || !record->IsTexture()) {
    return DrawDerived(source, graph,
                       [&](int derived) { return DrawGraphMirroredF(at, derived, transparent, mirror); });
  }

  const GraphDrawInfo& part = record->parts.front();
  const SizeF texture = ToFloat(part.piece->textureSize);
  const RectF from = ToFloat(source);
  const PointF offset = ToFloat(part.source);
  // The graph may start somewhere inside its texture, so its offset there is added before
  // dividing. With an offset of 64, a source from 16 to 48 and a texture 256 wide, u runs from
  // 0.3125 to 0.4375.
  const RectF uv{(from.left + offset.x) / texture.width, (from.top + offset.y) / texture.height,
                 (from.right + offset.x) / texture.width, (from.bottom + offset.y) / texture.height};
  // Only the destination is mirrored; the texture coordinates keep their order, and that flips the
  // picture.
  const RectF to = Mirrored(RectF::At(OnPixelGrid(at), {from.right - from.left, from.bottom - from.top}), mirror);
  // The corners go row by row, top left, top right, bottom left, bottom right, not clockwise as in
  // Quad.
  const std::array<QuadVertex, 4> quad{{{to.left, to.top, uv.left, uv.top},
                                        {to.right, to.top, uv.right, uv.top},
                                        {to.left, to.bottom, uv.left, uv.bottom},
                                        {to.right, to.bottom, uv.right, uv.bottom}}};
  DrawGraphQuadBatch(quad, graph, transparent);
  return 0;
}

int DrawGraphSourceRectStretchedF(const RectF& corners, const Rect& source, int graph, bool transparent) {
  if (source.Empty() || !LookupGraphRecord(graph)) return -1;
  return DrawDerived(source, graph, [&](int derived) { return DrawGraphStretchedF(corners, derived, transparent); });
}

int DrawGraphQuadF(const Quad& quad, int graph, bool transparent) {
  return RunGraphDraw(
      graph, transparent, [&](const GraphRecord&) { return TruncatedBounds(quad); },
      [&](Painter& painter, const GraphDraw& draw) { return painter.DrawGraphQuad(draw, quad); });
}

int DrawGraphRotatedF(PointF center, double scale, double angle, int graph, bool transparent, Mirror mirror) {
  return DrawRotated<double>({center, scale, angle, mirror}, graph, transparent);
}

int DrawGraphRotatedFastF(PointF center, float scale, float angle, int graph, bool transparent, Mirror mirror) {
  return DrawRotated<float>({center, scale, angle, mirror}, graph, transparent);
}

int DrawGraphRotatedAxisScaled(Point at, Point pivot, double scaleX, double scaleY, double angle, int graph,
                               bool transparent, Mirror mirror) {
  return DrawAboutPivot(ToFloat(at), ToFloat(pivot), scaleX, scaleY, angle, graph, transparent, mirror);
}

int DrawGraphRotatedAxisScaledFast(Point at, Point pivot, float scaleX, float scaleY, float angle, int graph,
                                   bool transparent, Mirror mirror) {
  return DrawAboutPivot(ToFloat(at), ToFloat(pivot), scaleX, scaleY, angle, graph, transparent, mirror);
}

// The earlier selection comes back as a wipe with its border. A transition whose pattern failed to load still shows
// its picture, and neither failure is reported.
int DrawGraphThroughBlendGraph(Point at, int graph, bool transparent, int blendGraph, int border, int borderRange) {
  const int earlierGraph = state.blendGraph;
  // Copied by value before the new selection replaces it, so that the earlier border and range can
  // be selected again.
  const BlendGraphParams earlier = state.blendGraphParams;
  SelectBlendGraph(blendGraph, border, borderRange);
  DrawGraphAt(at, graph, transparent);
  SelectBlendGraph(earlierGraph, earlier.border, earlier.borderRange);
  return 0;
}

int DrawGraphQuadBatch(std::span<const QuadVertex> vertices, int graph, bool transparent) {
  const auto area = [&](const GraphRecord&) {
    Rect bounds = TruncatedBounds({});
    for (const QuadVertex& vertex : vertices) {
      const Point at = Truncate(PointF{vertex.x, vertex.y});
      bounds = {std::min(bounds.left, at.x), std::min(bounds.top, at.y), std::max(bounds.right, at.x),
                std::max(bounds.bottom, at.y)};
    }
    // One pixel more on each side makes up for the truncation and for the exclusive right and
    // bottom edges: x from 10.7 to 20.2 gives 9 to 21.
    return Rect{bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
  };
  return RunGraphDraw(graph, transparent, area, [&](Painter& painter, const GraphDraw& draw) {
    return painter.DrawGraphQuadBatch(draw, vertices);
  });
}

int DrawTransformedVertexList(std::span<const ScreenVertex> vertices, PrimitiveType type, int graph, bool transparent) {
  // Asked first but tested only after the graph, so an invalid graph gives -1 even when there is
  // nowhere to draw.
  const bool ready = ReadyToDraw();
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record && graph != kNoTexture) return -1;
  if (!ready) return 0;
  if (record) UpdateGraphMovie(*record);
  // Graphs in memory, and lists without a texture in software drawing, are for devices only.
  if (record ? !record->IsTexture() : !state.backend) return 0;
  // These vertices carry their own colours, so the current draw colour is multiplied into them
  // here.
  const auto tinted = Tinted(vertices, DrawColor(state));
  if (!tinted) return -1;
  // Always the device, since the check above has turned away lists without a texture when there is
  // no back end. The whole clip serves as the area because the list is not measured; it is asked
  // for only when masking or subtract emulation needs it.
  return RunDraw(
      true, [] { return state.clip; },
      [&](Painter& painter) { return painter.DrawVertexList(*tinted, type, record, transparent); });
}

// Ends the life of any span that Tinted has returned, so it must not run while a list is being
// drawn.
void ReleaseGraphDrawMemory() { tintedVertices.Reset(); }

}  // namespace varur
