// Software drawing: the painter that draws into images in memory, and the images that stand for the screen.
#pragma once

#include "media/graphics/painter.h"
#include "media/raster/mem_img.h"

namespace varur {

// Draws into DrawState::softwareTarget.
Painter& GetSoftwarePainter();

// All of the screen's size and format. None is ready in hardware drawing.
struct ScreenImages {
  MemImg screen;
  MemImg auxiliary;
  MemImg fontWork;
  MemImg fontWorkWithAlpha;
};

ScreenImages& GetScreenImages();

// The image of the draw target itself, even while drawing goes through the mask screen.
MemImg& GetDrawTargetImage();

}  // namespace varur
