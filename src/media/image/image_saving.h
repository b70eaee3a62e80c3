// Writes base images as files. A file is replaced only once its successor has been encoded.
#pragma once

#include <span>
#include <string_view>

#include "media/image/base_image.h"

namespace varur {

// A palette image stays one; everything else is written with 24 bits.
[[nodiscard]] bool WriteBaseImageAsBmp(std::u16string_view path, const BaseImage& image);

// `images` holds one image for each face and level: face by face, each face's levels from the largest down.
[[nodiscard]] bool WriteBaseImageAsDds(std::u16string_view path, std::span<const BaseImage> images, bool isCube,
                                       int mipLevelCount);

// The quality goes from 0 to 100.
[[nodiscard]] bool WriteBaseImageAsJpeg(std::u16string_view path, const BaseImage& image, int quality);

// The level goes from 0 to 9. The file has alpha when the image's format does.
[[nodiscard]] bool WriteBaseImageAsPng(std::u16string_view path, const BaseImage& image, int compressionLevel);

}  // namespace varur
