// Gives a picture what it is to show: an image, a capture, a figure or a text.
#pragma once

#include "runtime/presentation/pictures/picture.h"

namespace kest {

// False after a failure, which is reported where the game's author could mend it.
bool SetPictureContent(const PictureContext& context, Picture& picture, const PictureShow& show);

// The same for a picture that was read from a save. One whose file has gone stays blank.
void RestorePictureContent(const PictureContext& context, Picture& picture);

// The size of a part, after the cut.
void FitToImage(Picture& picture);
PointD MeasureText(const PictureContext& context, Picture& picture);

bool AreDivisionsAllowed(varur::Size divisions);

}  // namespace kest
