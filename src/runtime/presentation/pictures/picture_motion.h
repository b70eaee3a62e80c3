// Shows, moves and erases: each ends the running move of a picture and starts a new one.
#pragma once

#include "runtime/presentation/pictures/picture.h"
#include "runtime/presentation/pictures/picture_content.h"

namespace kest {

// A show that fails leaves the picture erased.
void ShowPicture(const PictureContext& context, Picture& picture, const PictureShow& show);
// The same with what FindPictureSource found for it.
void ShowPicture(const PictureContext& context, Picture& picture, const PictureShow& show, const PictureSource& source);
void MovePicture(const PictureContext& context, Picture& picture, const PictureMove& move);
void ErasePicture(Picture& picture, const PictureErase& erase);

// Takes one frame off the move.
void AdvanceMotion(PictureMotion& motion);

}  // namespace kest
