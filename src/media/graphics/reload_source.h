// What a graph was made from. A load reads it, and the graph keeps it to be filled again after a lost device.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "media/base/buffer.h"
#include "media/base/tracked.h"
#include "media/graphics/graph_load.h"
#include "media/image/image_loading.h"

namespace varur {

// Exactly one of `path`, `file` and `pixels` is set.
struct GraphReloadSource {
  TrackedU16String path{TrackedAllocator<char16_t>()};  // absolute
  Buffer file;
  Buffer alphaFile;
  std::optional<ImageWithAlpha> pixels;  // already mirrored

  bool mirror = false;
  bool useAlphaImageFile = false;
  bool useTransparentColor = false;
};

using SharedSource = std::shared_ptr<const GraphReloadSource>;

// Each copies what it is given. Null, with a log line, when memory runs out.
SharedSource SourceFromPath(const LoadGraphSettings& settings, std::string_view path, bool mirror);
SharedSource SourceFromBytes(const LoadGraphSettings& settings, ImageFileBytes file, bool mirror);
SharedSource SourceFromPixels(const LoadGraphSettings& settings, const BaseImage& image, const BaseImage* alpha,
                              bool mirror);

// Null when the source is no image.
std::shared_ptr<const ImageWithAlpha> DecodeSource(const SharedSource& source);

inline const BaseImage* AlphaOf(const ImageWithAlpha& images) { return images.alpha ? &*images.alpha : nullptr; }

}  // namespace varur
