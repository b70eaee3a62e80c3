// The half of a back end that needs no device: every 2D draw becomes vertices here, and neighbouring draws with the
// same setup are queued until they can go to the device in one call.
//
// The queue carries its own DrawSetup, so the draw settings may change at any time. What the setup does not name (the
// targets, the viewport, the matrices, a texture's pixels and its life) may change only after FlushVertexBatch.
#pragma once

#include <array>
#include <cstring>
#include <type_traits>

#include "media/graphics/backend.h"
#include "media/graphics/device_vertices.h"
#include "media/graphics/draw_setup.h"
#include "media/graphics/graph_geometry.h"

namespace varur {

// What must be added to pixel coordinates for a device's rasteriser to light the pixels that are meant.
struct DeviceConventions {
  struct SpanEnds {
    PointF start;
    PointF end;  // added to the first pixel after the span
  };

  PointF graphShift;  // not for quads without a blend graph, nor quad batches, which are taken as they come
  PointF point;
  SpanEnds filledSpan;
  SpanEnds ringSpan;
  PointF line;
  bool pullsLineStart = false;  // the end of an upright or level line is always pulled back by a tenth of a pixel
  bool blendUvFirst = false;
  GridSteps gridSteps = GridSteps::kShares;  // of quads drawn as a grid
  TexelArithmetic texelArithmetic = TexelArithmetic::kDivide;
};

class BatchingBackend : public Backend {
 public:
  static constexpr std::size_t kBatchBytes = 65536;

  int DrawGraphAt(const GraphDraw& draw, PointF at, Placement placement) final;
  int DrawGraphStretched(const GraphDraw& draw, const RectF& corners, Placement placement) final;
  int DrawGraphQuad(const GraphDraw& draw, const Quad& quad) final;
  int DrawGraphRotated(const GraphDraw& draw, const GraphRotation<double>& rotation) final;
  int DrawGraphRotatedFast(const GraphDraw& draw, const GraphRotation<float>& rotation) final;
  int DrawGraphQuadBatch(const GraphDraw& draw, std::span<const QuadVertex> vertices) final;
  int DrawVertexList(std::span<const ScreenVertex> vertices, PrimitiveType type, const GraphRecord* graph,
                     bool transparent) final;

  int FillRectangle(const Rect& rect, ColorCode color) final;
  int OutlineRectangle(const Rect& rect, ColorCode color) final;
  int DrawLine(Point from, Point to, ColorCode color) final;
  int FillQuadrangle(const Quad& quad, ColorCode color) final;
  int DrawTriangle(Point a, Point b, Point c, ColorCode color, bool fill) final;
  int DrawCircle(Point center, int radius, ColorCode color, bool fill) final;
  int DrawOval(Point center, Size radii, ColorCode color, bool fill) final;
  int FillSpans(std::span<const Rect> spans, ColorCode color) final;

  void FlushVertexBatch() final;

  // All of these are read from the DrawState when the next draw needs them.
  void UpdateDrawColor() override {}
  void ApplyInterpolation() override {}
  void ApplyTextureAddress(int) override {}
  void OnTargetAlphaChanged() override {}
  void ApplyColorOffset() override { GetDrawState().settingsChanged = true; }
  int SetBlendGraph(const GraphRecord*) override {
    GetDrawState().settingsChanged = true;
    return 0;
  }

 protected:
  explicit BatchingBackend(const DeviceConventions& conventions) : conventions_(conventions) {}

  // Brings the device in line with the setup, whatever has used it since the last call, and draws.
  virtual void DrawVertices(const DrawSetup& setup, const VertexRun& run) = 0;

  // In the device's coordinates, for graphs sampled at the nearest texel.
  virtual RotationAnchor SnapToPixels(PointF center, Size size, bool scaled) const {
    return SnapRotation(center, size, scaled);
  }

  // Runs an operation of a back end's renderer: -1 without one, or if the operation can fail and does.
  static int CallOn(auto* renderer, auto operation, auto&... arguments) {
    if (!renderer) return -1;
    if constexpr (std::is_void_v<decltype(operation(*renderer, arguments...))>) {
      operation(*renderer, arguments...);
      return 0;
    } else {
      return operation(*renderer, arguments...) ? 0 : -1;
    }
  }

  DeviceConventions conventions_;

 private:
  class ShapePen;

  void Select(const DrawRequest& request) {
    FlushPendingModelDraw();
    if (GetDrawState().settingsChanged || request != setup_.request) ChangeSetup(request);
  }
  void ChangeSetup(const DrawRequest& request);

  template <typename Vertex, std::size_t Count>
  void Append(PrimitiveType type, const std::array<Vertex, Count>& vertices) {
    if (Vertex::kKind != kind_ || type != type_ || used_ + sizeof vertices > kBatchBytes) {
      FlushVertexBatch();
      kind_ = Vertex::kKind;
      type_ = type;
      stride_ = sizeof(Vertex);
    }
    std::memcpy(&bytes_[used_], vertices.data(), sizeof vertices);
    used_ += sizeof vertices;
  }

  template <typename Vertex>
  void AppendQuad(const Vertex& topLeft, const Vertex& topRight, const Vertex& bottomLeft, const Vertex& bottomRight) {
    Append(PrimitiveType::kTriangleList, std::array{topLeft, topRight, bottomLeft, bottomRight, bottomLeft, topRight});
  }

  int DrawParts(const GraphDraw& draw, bool texelExact, auto drawPart);
  int DrawUpright(const GraphDraw& draw, PointF origin, SizeF scale, const Rect& inWholePixels, bool texelExact);
  int DrawTurned(const GraphDraw& draw, const RotationAnchor& anchor, float scale, Mirror mirror, SinCos<float> turn);
  int DrawQuadThroughBlendGraph(const GraphDraw& draw, const Quad& quad);
  void AppendMapped(const MappedQuad& quad, const GraphDrawInfo* blendPart, PointF shift = {});

  DrawSetup setup_;
  VertexKind kind_ = VertexKind::kColored;
  PrimitiveType type_ = PrimitiveType::kTriangleList;
  int stride_ = sizeof(ColoredVertex);
  std::size_t used_ = 0;
  alignas(16) std::array<std::byte, kBatchBytes> bytes_;
};

}  // namespace varur
