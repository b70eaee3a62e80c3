// Tells the modules built on graphics what has happened; see GraphicsListener.
#pragma once

#include "media/graphics/system.h"

namespace varur {

void NotifyGraphicsListeners(void (GraphicsListener::*event)());

}  // namespace varur
