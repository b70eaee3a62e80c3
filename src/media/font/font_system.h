// How the font system is joined to the library.
#pragma once

namespace varur {

class GraphicsListener;

// Starts and ends the font system with the graphics, and makes every font again after a lost device.
GraphicsListener& GetFontGraphicsListener();

// The listener's steps. Each returns 0, or -1 when the font system is already started, or not started.
int StartFontSystem();
int EndFontSystem();
int RestoreAllFonts();

}  // namespace varur
