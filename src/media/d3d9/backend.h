// The Direct3D 9 back end, as the library's start-up sees it.
#pragma once

#include <memory>

namespace varur {
class Backend;
}

namespace varur::d3d9 {

struct Renderer;

// For SetBackendFactory.
std::unique_ptr<Backend> CreateBackend();

// Null unless this back end is running and has a device. A reset of the device replaces it.
Renderer* CurrentRenderer();

}  // namespace varur::d3d9
