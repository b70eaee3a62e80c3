// Expands DXT1 to DXT5 images into 32-bit ARGB.
#pragma once

#include <optional>

#include "media/image/base_image.h"

namespace varur {

// Keeps only the largest level of each face. Fails for BC7, for an uncompressed image and for lack of memory.
std::optional<BaseImage> DecodeBlockImage(const BaseImage& image);

// The same in place. An uncompressed image succeeds; on failure the image is unchanged.
bool DecompressBlockImage(BaseImage& image);

}  // namespace varur
