// Carries a filter's plan out on the device: chooses the textures of each pass, and brings the result home.
#pragma once

#include "media/graphics/filters/filter_plan.h"

namespace varur::filter {

// Whether the back end has every shader of the plan.
bool CanRunOnDevice(const FilterPlan& plan);

// 0 or -1.
int RunOnDevice(const GraphFilterInfo& info, const FilterPlan& plan);

// Forgets the shaders and work textures that have been deleted, once graphics have ended.
void ReleaseDeviceFilterCaches();

}  // namespace varur::filter
