// The encoders over the codec libraries. Both give the whole file.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "media/image/base_image.h"

namespace varur {

std::optional<std::vector<std::byte>> EncodeJpeg(const BaseImage& image, int quality);
std::optional<std::vector<std::byte>> EncodePng(const BaseImage& image, int compressionLevel);

// The image with each channel scaled to a byte, in a 24- or 32-bit format.
std::optional<BaseImage> ScaledCopy(const BaseImage& image, const ColorFormat& format);

}  // namespace varur
