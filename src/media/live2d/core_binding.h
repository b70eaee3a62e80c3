// Resolves the entry points of the Live2D core library.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "media/base/tracked.h"
#include "media/live2d/core_library.h"

namespace varur {

// Destroying it unloads the library.
struct Live2DCore {
  std::unique_ptr<Live2DCoreLibrary> library;
  TrackedVector<Live2DCoreLibrary::EntryPoint> functions{TrackedAllocator<Live2DCoreLibrary::EntryPoint>()};
};

// Nothing when the library is missing, which is normal and not logged, or when it lacks an entry point.
std::optional<Live2DCore> BindLive2DCore();

}  // namespace varur
