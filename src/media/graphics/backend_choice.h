// Turns the program's wishes (see screen.h) into a running back end.
#pragma once

#include <memory>

namespace varur {

class Backend;

// The first that is allowed and starts, with DrawState::backend pointing at it; null means software drawing.
std::unique_ptr<Backend> StartFirstBackend();

}  // namespace varur
