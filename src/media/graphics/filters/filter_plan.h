// Which shaders a filter takes on a device, with what constants, in what order. Knows nothing of textures.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "media/base/vector.h"
#include "media/graphics/coordinates.h"
#include "media/graphics/filters/filter_info.h"
#include "media/graphics/graph_blend.h"
#include "media/graphics/graph_filter.h"

namespace varur::filter {

struct PlannedPass {
  std::string shader;               // as named in shaders/shaders.cmake
  std::vector<Vector4F> constants;  // the shader's own, in the order of its declarations
  bool linear = false;
  std::optional<int> second;        // another graph that it reads,
  std::optional<RectF> secondRect;  // and what part goes with the rectangle, if not all
  bool secondIsDepth = false;
  bool noise = false;
  // As a first pass, it may read the source graph around the rectangle; elsewhere what lies beyond is the rectangle's
  // edge repeated.
  bool readsAround = false;
};

// The first pass reads the source, and each later one the result of the one before.
struct FilterPlan {
  std::vector<PlannedPass> passes;
  Rect read;     // in the source
  Rect written;  // in the destination, which may be too small for it
  bool leavesGaps = false;
  bool clearsSource = false;  // once it is read, and before the result arrives
};

// A device reads the source at the rectangle and stretches the blend graph over it. A channel mix whose colour, or
// all of whose channels, come from the blend graph reads that graph as the source instead, the other as its blend
// graph: this is the call as the device runs it.
std::pair<GraphFilterInfo, GraphBlend> AsTheDeviceRunsIt(const GraphFilterInfo& info, const GraphBlend& blend);
inline std::pair<GraphFilterInfo, GraphFilter> AsTheDeviceRunsIt(const GraphFilterInfo& info,
                                                                 const GraphFilter& filter) {
  return {info, filter};
}

// Nothing if the arguments do not suit the source.
std::optional<FilterPlan> PlanFilterPasses(const GraphFilterInfo& info, const GraphFilter& filter);
std::optional<FilterPlan> PlanFilterPasses(const GraphFilterInfo& info, const GraphBlend& blend);

}  // namespace varur::filter
