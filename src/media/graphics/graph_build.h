// Gives new graph records their images. The steps behind graph_load.h; they may run on a loading thread.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "media/graphics/graph_record.h"
#include "media/graphics/graph_settings.h"
#include "media/image/base_image.h"

namespace varur {

// The table of graph handles.
void InitializeGraphs();
void TerminateGraphs();

// An empty record with the settings' keep flags, or null. A wanted value above 0 becomes its handle.
GraphRecord* AllocateGraph(const GraphCreateSettings& settings, int wantedHandle);
inline GraphRecord* AllocateGraph(const GraphCreateSettings& settings) {
  return AllocateGraph(settings, settings.wantedHandle);
}

// Each returns 0, or -1 for a record that is then fit only to be deleted.
int BuildGraphOriginalImage(GraphRecord& graph, const GraphCreateSettings& settings, const ImageTraits& traits);
int BuildBlankGraph(GraphRecord& graph, const GraphCreateSettings& settings, const ImageTraits& traits);
int SetupGraphFromBaseImages(GraphRecord& graph, const LoadGraphSettings& settings, const BaseImage& image,
                             const BaseImage* alpha);
int DeriveGraphChecked(GraphRecord& graph, const GraphRecord& source, const Rect& rect, PointF originF, SizeF sizeF);

// Runs `refill` at once, or queues it while asynchronous loading is on, when its result becomes each graph's
// asynchronous result. Unlike a load, it leaves the graphs alive when it fails.
int RunRefill(std::span<const int> graphs, std::function<int()> refill);

// After a refill. A graph that covers its image passes the source on to those derived from it, which show its pixels.
void AdoptReloadSource(GraphRecord& graph, const std::shared_ptr<const GraphReloadSource>& source);

// Opens the source as a movie and makes the graph its picture.
int LoadGraphAsMovie(GraphRecord& graph, const GraphCreateSettings& settings,
                     const std::shared_ptr<const GraphReloadSource>& source);

}  // namespace varur
