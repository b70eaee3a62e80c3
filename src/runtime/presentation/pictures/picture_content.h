// Gives a picture what it is to show: an image, a capture, a figure or a text.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/presentation/pictures/picture.h"

namespace kest {

// What a show of a file, a capture or a frame finds before it touches the picture: the same whatever the picture held.
// Nothing for a text or a figure named by a keyword.
struct PictureSource {
  bool divisionsAllowed = true;  // Else nothing more was looked for.
  varur::Size divisions{1, 1};
  std::optional<PictureCut> cut;
  std::string_view name;  // The show's, past the cut.
  bool screenshot = false;
  PictureImageCache::Found found;
};

// Reports the failures, in the order that the show meets them: the divisions, then the image.
PictureSource FindPictureSource(const PictureContext& context, int number, const PictureShow& show);

// False after a failure, which `source` has reported where the game's author could mend it.
bool SetPictureContent(const PictureContext& context, Picture& picture, const PictureShow& show,
                       const PictureSource& source);

// The same for a picture that was read from a save. One whose file has gone stays blank.
void RestorePictureContent(const PictureContext& context, Picture& picture);

// The size of a part, after the cut.
void FitToImage(Picture& picture);
PointD MeasureText(const PictureContext& context, Picture& picture);

bool AreDivisionsAllowed(varur::Size divisions);

}  // namespace kest
