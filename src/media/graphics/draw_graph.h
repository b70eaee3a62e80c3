// Puts graphs on the draw target, under the current draw settings.
//
// `transparent` honours the graph's alpha or transparent colour. Angles are radians, clockwise on the screen. Every
// call returns 0, also when the clip rectangle is empty, or -1 for an invalid graph or a draw that failed.
#pragma once

#include <cstdint>
#include <span>

#include "media/graphics/coordinates.h"

namespace varur {

int DrawGraphAt(Point at, int graph, bool transparent);
int DrawGraphAtF(PointF at, int graph, bool transparent);

// Reversed corners mirror the graph.
int DrawGraphStretched(const Rect& corners, int graph, bool transparent);
int DrawGraphStretchedF(const RectF& corners, int graph, bool transparent);

int DrawGraphMirrored(Point at, int graph, bool transparent, Mirror mirror);
int DrawGraphMirroredF(PointF at, int graph, bool transparent, Mirror mirror);

// Draws only `source`, a rectangle of the graph.
int DrawGraphSourceRect(Point at, const Rect& source, int graph, bool transparent, Mirror mirror = {});
int DrawGraphSourceRectF(PointF at, const Rect& source, int graph, bool transparent, Mirror mirror = {});
int DrawGraphSourceRectStretchedF(const RectF& corners, const Rect& source, int graph, bool transparent);

int DrawGraphQuadF(const Quad& quad, int graph, bool transparent);

// The Fast forms work in single precision with tabled sines.
int DrawGraphRotatedF(PointF center, double scale, double angle, int graph, bool transparent, Mirror mirror = {});
int DrawGraphRotatedFastF(PointF center, float scale, float angle, int graph, bool transparent, Mirror mirror = {});

// `pivot`, a point of the graph, lands on `at`; the graph is scaled and turned about it.
int DrawGraphRotatedAxisScaled(Point at, Point pivot, double scaleX, double scaleY, double angle, int graph,
                               bool transparent, Mirror mirror = {});
int DrawGraphRotatedAxisScaledFast(Point at, Point pivot, float scaleX, float scaleY, float angle, int graph,
                                   bool transparent, Mirror mirror = {});

// Fills `area` with copies of the graph, scaled and turned about the area's centre. A scale so small that a copy
// would have no extent draws nothing.
int DrawGraphTiledInRect(const Rect& area, Point scroll, double scale, double angle, int graph, bool transparent);

// Draws through a blend graph (see SelectBlendGraph) and selects the earlier one again, as a wipe. Returns 0.
int DrawGraphThroughBlendGraph(Point at, int graph, bool transparent, int blendGraph, int border, int borderRange);

// The calls below need hardware drawing; in software they draw nothing.

struct QuadVertex {
  float x = 0;
  float y = 0;
  float u = 0;  // 0 to 1 over the whole texture
  float v = 0;
};

// Four vertices to a quad: top-left, top-right, bottom-left, bottom-right.
int DrawGraphQuadBatch(std::span<const QuadVertex> vertices, int graph, bool transparent);

// Laid out as the device reads it.
struct ScreenVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  float rhw = 1;
  std::uint8_t blue = 255;
  std::uint8_t green = 255;
  std::uint8_t red = 255;
  std::uint8_t alpha = 255;
  float u = 0;
  float v = 0;
};

enum class PrimitiveType { kPointList = 1, kLineList, kLineStrip, kTriangleList, kTriangleStrip, kTriangleFan };

inline constexpr int kNoTexture = -5;

// `graph` may be kNoTexture. The vertex colours are multiplied by the bright colour and the blend parameter.
int DrawTransformedVertexList(std::span<const ScreenVertex> vertices, PrimitiveType type, int graph, bool transparent);

// Gives back the memory that tinted vertex lists keep from one draw to the next.
void ReleaseGraphDrawMemory();

}  // namespace varur
