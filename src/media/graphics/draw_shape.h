// Draws plain shapes on the draw target, under the current draw settings. Colours come from MakeScreenColorCode.
// Every call returns 0, or -1 if the draw failed.
#pragma once

#include "media/base/geometry.h"
#include "media/image/color.h"

namespace varur {

int DrawRectangleShape(const Rect& rect, ColorCode color, bool fill);
int FillRectangleShape(const Rect& rect, ColorCode color);
int OutlineRectangleShape(const Rect& rect, ColorCode color);

// The end point is not drawn.
int DrawLineShape(Point from, Point to, ColorCode color, int thickness = 1);

// Any thickness but 1 draws a ring, whatever `fill` says. An oval too small for its ring to have a hole is refused.
int DrawCircleShape(Point center, int radius, ColorCode color, bool fill, int thickness = 1);
int DrawOvalShape(Point center, int radiusX, int radiusY, ColorCode color, bool fill, int thickness = 1);

// Gives back the memory that rings keep from one draw to the next.
void ReleaseShapeDrawMemory();

// A device fills for any `fill` but 0, the software renderer only for 1.
int DrawTriangleShape(Point a, Point b, Point c, ColorCode color, int fill);

}  // namespace varur
