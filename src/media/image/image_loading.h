// Loads image files. The format is told from the content, never from the name. Any thread may load.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "media/image/base_image.h"

namespace varur {

// Only the platform's decoder, the last resort of a load, needs these. Each fails when called twice in a row.
int InitBaseImageManager();
int TermBaseImageManager();

// A mirrored image comes back decompressed. Failures are not logged: the caller knows better what was being loaded.
std::optional<BaseImage> LoadImageToBaseImage(std::u16string_view path, bool mirror = false);
std::optional<BaseImage> LoadImageToBaseImage(std::span<const std::byte> file, bool mirror = false);

// A missing or unreadable alpha image is no error.
struct ImageWithAlpha {
  BaseImage image;
  std::optional<BaseImage> alpha;
};
std::optional<ImageWithAlpha> LoadImageWithAlphaImage(std::u16string_view path, bool mirror = false);
std::optional<ImageWithAlpha> LoadImageWithAlphaImage(std::span<const std::byte> file,
                                                      std::span<const std::byte> alphaFile, bool mirror = false);

// "chara.png" gives "chara_a.png".
std::u16string MakeAlphaImageName(std::u16string_view path);

}  // namespace varur
