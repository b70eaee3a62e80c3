// The queue, and the draws that have a texture.
#include "media/graphics/batching_backend.h"

#include <utility>

#include "media/base/library_state.h"
#include "media/graphics/draw_frame.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();

// A blend graph that is cut up differently lends its first part to all.
const GraphDrawInfo* BlendPartFor(const GraphDraw& draw, std::size_t index) {
  // A blend graph without parts is treated as none, and the draw goes on with plain textured
  // vertices.
  if (!draw.blendGraph || draw.blendGraph->parts.empty()) return nullptr;
  const auto& parts = draw.blendGraph->parts;
  return &parts[parts.size() == draw.graph.parts.size() ? index : 0];
}

PointF PositionOf(const QuadVertex& vertex) { return {vertex.x, vertex.y}; }

}  // namespace

void BatchingBackend::FlushVertexBatch() {
  // Emptied first, because the device's side may ask for a flush of its own.
  const std::size_t used = std::exchange(used_, 0);
  // Vertices of a hidden setup, or those queued when the program is quitting, are dropped and not
  // kept for later, as used_ is already 0.
  if (used == 0 || setup_.hidden || GetQuitRequest()) return;
  DrawVertices(setup_, {kind_, type_, stride_, std::span(bytes_).first(used)});
}

void BatchingBackend::ChangeSetup(const DrawRequest& request) {
  state.settingsChanged = false;
  const DrawSetup setup = ChooseDrawSetup(state, request);
  // An equal setup lets the queue grow on, so that many draws reach the device as one.
  if (setup == setup_) return;
  // The queued vertices belong to the old setup, so they must go out before setup_ is replaced.
  FlushVertexBatch();
  setup_ = setup;
}

// Calls `drawPart(part, blendPart)` with the textures of both selected.
int BatchingBackend::DrawParts(const GraphDraw& draw, bool texelExact, auto drawPart) {
  // Chosen once, since it depends on the image and the draw and not on the part.
  const TextureAlpha alpha = ChooseTextureAlpha(state, draw.graph.image->desc, draw.transparent, texelExact);
  for (std::size_t index = 0; const GraphDrawInfo& part : draw.graph.parts) {
    const GraphDrawInfo* const blendPart = BlendPartFor(draw, index++);
    const DrawRequest request{part.piece->texture.get(), blendPart ? blendPart->piece->texture.get() : nullptr, alpha};
    // Textures are missing after a device could not be made again.
    if (!request.texture || (blendPart && !request.blendTexture)) return -1;
    // Must come before drawPart, so that the vertices are queued under the setup of their own
    // textures. If a later part has no texture, the parts before it stay queued although the
    // result is -1.
    Select(request);
    drawPart(part, blendPart);
  }
  return 0;
}

void BatchingBackend::AppendMapped(const MappedQuad& quad, const GraphDrawInfo* blendPart, PointF shift) {
  // Colour and depth are read from the state now and stored in the vertices, so changing them
  // later does not touch what is queued.
  const std::uint32_t color = DrawColor(state);
  const auto base = [&, z = state.drawZ](const MappedCorner& corner) {
    return ColoredVertex{corner.at + shift, z, 1, color};
  };
  const auto append = [&](auto vertex) {
    AppendQuad(vertex(quad[0]), vertex(quad[1]), vertex(quad[2]), vertex(quad[3]));
  };
  if (!blendPart) return append([&](const MappedCorner& corner) { return TexturedVertex{base(corner), corner.uv}; });

  const SizeF texture = ToFloat(blendPart->piece->textureSize);
  append([&](const MappedCorner& corner) {
    // The corner is measured from the first vertex of the blend part: a corner at (70, 20) in the
    // graph and a blend part that starts at (64, 0) give (6, 20).
    const PointF texel = corner.inGraph - PositionOf(blendPart->vertices[0]);
    // One formula serves both axes; the member pointers pick x with width and y with height.
    const auto along = [&](float PointF::* axis, float SizeF::* side) {
      return BlendCoordinate(texel.*axis, corner.clipped.*axis, corner.scale.*side, texture.*side,
                             conventions_.texelArithmetic);
    };
    BlendTexturedVertex vertex{.base = base(corner),
                               .firstUv = corner.uv,
                               .secondUv = {along(&PointF::x, &SizeF::width), along(&PointF::y, &SizeF::height)}};
    // Some devices expect the blend graph's coordinates in the first place, so the pair is
    // exchanged after both are worked out.
    if (conventions_.blendUvFirst) std::swap(vertex.firstUv, vertex.secondUv);
    return vertex;
  });
}

int BatchingBackend::DrawUpright(const GraphDraw& draw, PointF origin, SizeF scale, const Rect& inWholePixels,
                                 bool texelExact) {
  const RectF clip = UprightClip(inWholePixels, state.clip);
  return DrawParts(draw, texelExact, [&](const GraphDrawInfo& part, const GraphDrawInfo* blendPart) {
    // A part for which MapUpright yields no quad is skipped, and the draw still succeeds.
    if (const auto quad = MapUpright(part, origin, scale, clip, conventions_.texelArithmetic))
      AppendMapped(*quad, blendPart, conventions_.graphShift);
  });
}

int BatchingBackend::DrawGraphAt(const GraphDraw& draw, PointF at, Placement placement) {
  // The clip is taken from the truncated position but the origin keeps its fraction: at (10.7,
  // 5.2) the rectangle starts at (10, 5) and the mapping at (10.7, 5.2).
  return DrawUpright(draw, at, {1, 1}, Rect::At(Truncate(at), draw.graph.size), placement == Placement::kWholePixels);
}

int BatchingBackend::DrawGraphStretched(const GraphDraw& draw, const RectF& corners, Placement) {
  const Rect whole = Truncate(corners);
  // Tested after truncation, so corners at 10.2 and 10.9 both become 10 and the draw fails with
  // -1.
  if (whole.left == whole.right || whole.top == whole.bottom) return -1;
  const SizeF size = draw.graph.sizeF;
  // A graph 64 wide drawn from 10 to 138 has a scale of 128 / 64 = 2. With right and left
  // exchanged the scale is negative, which mirrors the graph.
  const SizeF scale{(corners.right - corners.left) / size.width, (corners.bottom - corners.top) / size.height};
  return DrawUpright(draw, {corners.left, corners.top}, scale, whole, false);
}

int BatchingBackend::DrawGraphQuad(const GraphDraw& draw, const Quad& quad) {
  if (draw.blendGraph) return DrawQuadThroughBlendGraph(draw, quad);
  return DrawParts(draw, false, [&](const GraphDrawInfo& part, const GraphDrawInfo*) {
    const MappedQuad mapped = MapBilinear(part, draw.graph.sizeF, quad);
    // Two triangles map a parallelogram evenly, so one quad is enough. The return leaves this part
    // alone, and the next one is still drawn.
    if (IsParallelogram(mapped)) return AppendMapped(InsetBySixteenthTexel(mapped, part.piece->textureSize), nullptr);

    // In other shapes the texture would bend visibly along the diagonal between two triangles, so
    // the part is cut into small quads that each stray little from an even mapping.
    const CornerGrid grid = Subdivide(mapped, conventions_.gridSteps);
    // Both indices start at 1 because each cell reaches back to the point before it. A grid of 5
    // points a side would give 4 * 4 = 16 quads.
    for (int y = 1; y < kGridSide; ++y) {
      for (int x = 1; x < kGridSide; ++x) {
        AppendMapped({grid[y][x - 1], grid[y - 1][x - 1], grid[y][x], grid[y - 1][x]}, nullptr);
      }
    }
  });
}

int BatchingBackend::DrawQuadThroughBlendGraph(const GraphDraw& draw, const Quad& quad) {
  const auto whole = [](PointF corner) { return ToFloat(Truncate(corner)); };
  const Quad q{whole(quad.topLeft), whole(quad.topRight), whole(quad.bottomRight), whole(quad.bottomLeft)};
  // Holds for an upright rectangle such as (10, 10), (50, 10), (50, 30), (10, 30). The corners are
  // whole numbers by now, so comparing them exactly is sound. A rectangle without area gets its -1
  // from DrawGraphStretched.
  if (q.topRight == PointF{q.bottomRight.x, q.topLeft.y} && q.bottomLeft == PointF{q.topLeft.x, q.bottomRight.y}) {
    return DrawGraphStretched(draw, {q.topLeft.x, q.topLeft.y, q.bottomRight.x, q.bottomRight.y},
                              Placement::kWholePixels);
  }
  return DrawParts(draw, true, [&](const GraphDrawInfo& part, const GraphDrawInfo* blendPart) {
    AppendMapped(MapByTriangles(part, draw.graph.sizeF, q), blendPart, conventions_.graphShift);
  });
}

int BatchingBackend::DrawTurned(const GraphDraw& draw, const RotationAnchor& anchor, float scale, Mirror mirror,
                                SinCos<float> turn) {
  if (scale == 0) return -1;
  // Mirroring is a negative scale on that axis, which turns the graph about the anchor and leaves
  // the anchor in place.
  const SizeF scales{mirror.x ? -scale : scale, mirror.y ? -scale : scale};
  return DrawParts(draw, false, [&](const GraphDrawInfo& part, const GraphDrawInfo* blendPart) {
    AppendMapped(MapRotated(part, anchor, scales, turn), blendPart);
  });
}

int BatchingBackend::DrawGraphRotated(const GraphDraw& draw, const GraphRotation<double>& rotation) {
  const SizeF size = draw.graph.sizeF;
  // The anchor pairs a point on the screen with the point of the graph that is to lie there, here
  // the middle: (32, 16) for a graph of 64 by 32.
  RotationAnchor anchor{rotation.center + conventions_.graphShift, {size.width / 2, size.height / 2}};
  if (state.interpolation == Interpolation::kNearest) {
    // Without interpolation a fraction in the position would show as uneven pixels, so the anchor
    // is made anew from the plain centre, without graphShift.
    anchor = SnapToPixels(rotation.center, draw.graph.size, rotation.scale != 1);
    // Edge alignment is kept just for turned graphs without a blend graph.
    if (rotation.angle == 0 || draw.blendGraph) anchor.alignEdges = EdgeAlignment::kNone;
  }
  return DrawTurned(draw, anchor, static_cast<float>(rotation.scale), rotation.mirror,
                    SinCosFloat(static_cast<float>(rotation.angle)));
}

int BatchingBackend::DrawGraphRotatedFast(const GraphDraw& draw, const GraphRotation<float>& rotation) {
  const SizeF size = draw.graph.sizeF;
  // Unlike DrawGraphRotated, this takes sine and cosine from a table and does not snap to pixels,
  // whatever the interpolation.
  return DrawTurned(draw, {rotation.center + conventions_.graphShift, {size.width / 2, size.height / 2}},
                    rotation.scale, rotation.mirror, SinCosByTable(rotation.angle));
}

int BatchingBackend::DrawGraphQuadBatch(const GraphDraw& draw, std::span<const QuadVertex> vertices) {
  // The callers' coordinates refer to a single texture. The loop below also uses up `vertices`, so
  // a second part would find none left.
  if (draw.graph.parts.size() != 1) return -1;
  return DrawParts(draw, false, [&](const GraphDrawInfo& part, const GraphDrawInfo* blendPart) {
    // Every quad reads a blend graph at the same place, wherever it stands.
    MappedQuad quad;
    for (std::size_t i = 0; blendPart && i < quad.size(); ++i) {
      const PointF blendCorner = PositionOf(blendPart->vertices[i]) - PositionOf(blendPart->vertices[0]);
      quad[i].inGraph = PositionOf(part.vertices[i]) - blendCorner;
    }
    // Takes whole quads and leaves out a remainder: of 10 vertices, 8 are drawn as two quads.
    for (; vertices.size() >= quad.size(); vertices = vertices.subspan(quad.size())) {
      for (std::size_t i = 0; i < quad.size(); ++i) {
        quad[i].at = PositionOf(vertices[i]);
        quad[i].uv = {vertices[i].u, vertices[i].v};
      }
      AppendMapped(quad, blendPart);
    }
  });
}

int BatchingBackend::DrawVertexList(std::span<const ScreenVertex> vertices, PrimitiveType type,
                                    const GraphRecord* graph, bool transparent) {
  DrawRequest request{.callersVertices = true};
  if (graph) {
    // Only the first part's texture is used, so the coordinates refer to that part even when the
    // graph has several.
    request.texture = graph->parts.empty() ? nullptr : graph->parts.front().piece->texture.get();
    request.alpha = ChooseTextureAlpha(state, graph->image->desc, transparent, false);
    if (!request.texture) return -1;
  }
  if (!IsDeviceCreated()) return -1;
  Select(request);
  // What is still queued was drawn earlier and must reach the device first, also when the setup is
  // unchanged and ChangeSetup has left the queue alone.
  FlushVertexBatch();
  // The vertices go straight to the device without being copied into the queue. An empty list
  // still selects the setup and counts as a success.
  if (!vertices.empty()) DrawVertices(setup_, {VertexKind::kTextured, type, sizeof(ScreenVertex), as_bytes(vertices)});
  return 0;
}

}  // namespace varur
