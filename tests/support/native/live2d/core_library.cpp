// Natively there is no core library to load.
#include "media/live2d/core_library.h"

std::unique_ptr<varur::Live2DCoreLibrary> varur::Live2DCoreLibrary::Load() { return nullptr; }
