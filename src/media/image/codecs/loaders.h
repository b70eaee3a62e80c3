// The decoders that a load tries in turn.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "media/image/base_image.h"

namespace varur {

// Each is given a whole file, trusts none of it, and gives nothing when it is of another format or damaged.
using ImageLoader = std::optional<BaseImage>(std::span<const std::byte> file);

ImageLoader BmpImageLoader;
ImageLoader JpegImageLoader;
ImageLoader PngImageLoaderFast;  // Our own decoder: everything but interlaced files.
ImageLoader PngImageLoader;
ImageLoader TgaImageLoader;
ImageLoader DdsImageLoader;
ImageLoader TiffImageLoader;
ImageLoader BgraImageLoader;
ImageLoader DbimImageLoader;

}  // namespace varur
