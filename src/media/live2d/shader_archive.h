// The Live2D renderer's shaders, carried in the program as one packed archive for each back end.
#pragma once

#include <memory>

#include "media/graphics/system.h"
#include "media/io/archive.h"

namespace varur {

// Null for software drawing, which has none, or when memory runs out.
std::shared_ptr<Archive> SetupLive2DShaderArchive(GraphicsApi api);

}  // namespace varur
