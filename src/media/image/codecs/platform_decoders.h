// The decoding that is left to the operating system.
#pragma once

#include "media/image/codecs/loaders.h"

namespace varur {

// Without the factory, which may fail to be made, the loader refuses everything.
void InitWicFactory();
void ReleaseWicFactory();
ImageLoader WicImageLoader;

// Draws a bitmap of any kind into a 24-bit image. `info` is its header followed by its masks or palette, and the
// caller vouches that both spans are as long as that header says.
std::optional<BaseImage> ConvertBitmapWithSystem(std::span<const std::byte> info, std::span<const std::byte> bits);

}  // namespace varur
