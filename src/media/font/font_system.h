// How the font system is joined to the library.
#pragma once

namespace varur {

class GraphicsListener;

// Starts and ends the font system with the graphics, and gives every font a new cache after a lost device.
GraphicsListener& GetFontGraphicsListener();

}  // namespace varur
