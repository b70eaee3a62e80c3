// Connects the window and its pump to the modules above them.
#pragma once

#include "media/window/window_listener.h"

namespace varur {

WindowListener& GetModulesWindowListener();

}  // namespace varur
