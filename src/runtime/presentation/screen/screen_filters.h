// The colour and blur filters over the screen. While they are on, a frame is drawn into a graph, filtered after the map
// and again at the end, and only then copied to the screen.
#pragma once

#include <optional>

#include "media/base/owned_handle.h"
#include "media/graphics/graph_filter.h"
#include "runtime/presentation/screen/screen_state.h"

namespace kest {

enum class FilterStage { kBeforeFrame, kAfterMap, kAfterFrame };

class ScreenFilters {
 public:
  void ApplyFilters(const ScreenState& screen, FilterStage stage);

 private:
  void MakeScreenBuffer();
  void Filter(const FilterLayer& layer) const;

  varur::OwnedHandle screenBuffer_;
};

// What a layer does in this frame, if anything.
std::optional<varur::filter::Hsb> CurrentHsbFilter(const FilterLayer& layer);
std::optional<varur::filter::Gauss> CurrentBlurFilter(const FilterLayer& layer);

}  // namespace kest
