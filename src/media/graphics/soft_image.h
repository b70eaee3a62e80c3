// Soft images: pictures behind a handle that live in memory only, such as a captured screen.
#pragma once

#include "media/base/geometry.h"

namespace varur {

int InitSoftImageHandleType();
int TerminateSoftImageHandleType();

int CreateXrgb8SoftImage(Size size);
int DeleteSoftImageHandle(int softImage);
int DeleteAllSoftImages();

// Copies a rectangle of the draw target to the image's top-left corner.
int CaptureScreenToSoftImage(const Rect& area, int softImage);

// Returns a new graph, or -1.
int ConvertSoftImageToGraph(int softImage);

}  // namespace varur
