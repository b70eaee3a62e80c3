// The seam to the Live2D Cubism Core library, an optional DLL beside the executable.
#pragma once

#include <memory>

#include "media/base/tracked.h"

namespace varur {

class Live2DCoreLibrary : public TrackedObject {
 public:
  // Null when it is missing or cannot be loaded. No other folder is searched, so none can plant code.
  static std::unique_ptr<Live2DCoreLibrary> Load();

  virtual ~Live2DCoreLibrary() = default;

  using EntryPoint = void (*)();
  virtual EntryPoint Find(const char* name) const = 0;
};

}  // namespace varur
