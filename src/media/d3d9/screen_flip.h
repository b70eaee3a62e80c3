// Shows the screen: from the sub back buffer into the back buffer, and from there into the window.
#pragma once

#include "media/d3d9/renderer.h"

namespace varur::d3d9 {

// Until it exists the screen is drawn straight into the back buffer. Made here, it takes over what that holds.
bool SetupSubBackBuffer(Renderer& renderer);

bool ScreenFlip(Renderer& renderer);

}  // namespace varur::d3d9
