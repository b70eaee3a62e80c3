// Turns the program's wishes (see screen.h) into a running back end.
#pragma once

#include <memory>

namespace varur {

class Backend;

// The first that is allowed and starts, with DrawState::backend pointing at it; null means software drawing.
std::unique_ptr<Backend> StartFirstBackend();

// Whether the program asked for software drawing, as against falling back to it when no device would start.
bool IsHardwareDrawingSwitchedOff();

}  // namespace varur
