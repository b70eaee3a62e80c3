// An image in main memory: what loaders produce, textures are made from and savers read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <source_location>
#include <span>

#include "media/base/buffer.h"
#include "media/base/geometry.h"
#include "media/image/color_format.h"
#include "media/image/pixel_convert.h"

namespace varur {

// Room for the largest texture that a device takes, and small enough that no offset overflows an int.
inline constexpr std::size_t kMaxImageBytes = 1 << 30;

// Rows run top-down. The faces of a cube map follow each other, each with its mip levels. A level is half as wide and
// high as the one before (at least 1), and only the first has padded rows. Assign `{}` to free the pixels.
struct BaseImage {
  ColorFormat format;
  int width = 0;
  int height = 0;
  int pitch = 0;                  // 0 for a block-compressed image.
  int mipLevelCount = 0;          // 0 and 1 both mean one level.
  int cubeFaceCount = 0;          // 0, or 6 for a cube map.
  Buffer storage;                 // The pixels when the image owns them,
  std::byte* borrowed = nullptr;  // and when it does not.

  Size Extent() const { return {width, height}; }
  Rect Bounds() const { return {0, 0, width, height}; }
  int LevelCount() const { return std::max(mipLevelCount, 1); }
  int FaceCount() const { return std::max(cubeFaceCount, 1); }

  // Null for an empty record.
  std::byte* Pixels() { return borrowed ? borrowed : storage.data(); }
  const std::byte* Pixels() const { return borrowed ? borrowed : storage.data(); }
  std::byte* Row(int y) { return Pixels() + std::ptrdiff_t{y} * pitch; }
  const std::byte* Row(int y) const { return Pixels() + std::ptrdiff_t{y} * pitch; }

  // The largest level of a face, for the blits. They refer to this record's format.
  SourcePixels AsSource(int face = 0) const;
  TargetPixels AsTarget(int face = 0);
};

enum class RowPadding { kToFourBytes, kNone };

// The pixels are not cleared. Fails for a negative or oversized extent too.
std::optional<BaseImage> AllocBaseImage(Size size, const ColorFormat& format,
                                        RowPadding padding = RowPadding::kToFourBytes,
                                        std::source_location where = std::source_location::current());

// Gives pixels to an image whose other fields are filled in. Fails when those do not describe a sound image.
[[nodiscard]] bool AllocPixels(BaseImage& image, std::source_location where = std::source_location::current());

// A copy that owns its pixels, with every face and level.
std::optional<BaseImage> CloneBaseImage(const BaseImage& image,
                                        std::source_location where = std::source_location::current());

// An image over memory that must outlive it, such as a locked texture.
BaseImage BorrowBaseImage(const TargetPixels& pixels, Size size);

// Borrows a rectangle that lies inside an uncompressed image of one level.
std::optional<BaseImage> SubBaseImageView(BaseImage& image, const Rect& rect);

struct ImageLevel {
  Size size;
  int pitch = 0;  // From one row of pixels, or of 4 x 4 blocks, to the next.
  std::span<const std::byte> bytes;
};
ImageLevel GetBaseImageLevel(const BaseImage& image, int face, int level);

// The bytes of one face with its mip levels.
std::size_t GetBaseImageDataSize(const BaseImage& image);

// The bytes of all faces, or nothing when the fields do not describe a sound image. For records read from files.
std::optional<std::size_t> CheckedImageSize(const BaseImage& image);

}  // namespace varur
