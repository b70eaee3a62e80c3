// Graphs, the library's drawable pictures: asking about them, deriving one from another, and deleting them.
// Any call on a graph that is still loading first completes the load.
#pragma once

#include <optional>

#include "media/base/geometry.h"
#include "media/base/handle.h"
#include "media/graphics/coordinates.h"

namespace varur {

bool IsGraphHandleValid(int graph);
bool IsGraphMultiSampled(int graph);
int GetGraphHandleCount();

// Also knows the back and front screens and shadow maps.
std::optional<Size> QueryGraphDimensions(int graph);

// Of the graph's first texture; of the graph itself in software drawing.
std::optional<Size> QueryGraphTextureSize(int graph);

// A new graph that shows a rectangle of `source` and shares its pixels, which live as long as either does. The
// rectangle must start inside the source and have an area; what runs past the source is cut off.
int DeriveGraphFromRect(const Rect& rect, int source);

// For glyph cells, whose edges fall between pixels. `rect` is the same rectangle in whole pixels.
int DeriveGraphFromRectF(const Rect& rect, PointF origin, SizeF size, int source);

// Two names for deleting one handle of any type.
inline int DeleteHandleGeneric(int handle) { return DeleteHandleObject(handle); }
inline int DeleteHandleOfAnyType(int handle) { return DeleteHandleObject(handle); }

// Spares the graphs that were made with a keep flag.
int DeleteAllGraphHandles();

// Clears `*flag` now and sets it when the graph is deleted. Null withdraws the request.
int SetGraphDeletedFlag(int graph, bool* flag);

}  // namespace varur
