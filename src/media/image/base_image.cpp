/*
 * Computes how the pixels of an image lie in memory, and allocates, copies and borrows them
 * accordingly. LayOutLevel gives the size of one mip level; sums of it give the offset of a level,
 * the size of a face and, through CheckedImageSize, the size of a whole allocation. Allocation
 * goes through AllocPixels, so unsound fields are refused before memory is requested. Borrowed
 * images point into memory of others and leave their own storage empty.
 */
#include "media/image/base_image.h"

#include <algorithm>
#include <cstring>

namespace varur {
namespace {

constexpr int kMaxSide = 1 << 24;
// A side of 1 << 24 reaches 1 after 24 halvings, which makes 25 levels. The limit also keeps the
// shift in LayOutLevel below the width of an int.
constexpr int kMaxLevels = 25;

// Where a level lies in its face. This is the one rule by which images are allocated, read and walked.
struct LevelLayout {
  Size size;
  int pitch;
  std::uint64_t byteCount;
};

LevelLayout LayOutLevel(const BaseImage& image, int level) {
  const auto halve = [&](int length) { return level == 0 ? length : std::max(length >> level, 1); };
  const Size size = {halve(image.width), halve(image.height)};
  int pitch = level == 0 ? image.pitch : size.width * image.format.bytesPerPixel;
  int rows = size.height;
  if (image.format.IsBlockCompressed()) {
    // Blocks cover 4 x 4 pixels, and partial ones count in full: a DXT1 level of 10 x 6 has 3
    // blocks of 8 bytes per row and 2 rows, thus 48 bytes.
    pitch = (size.width + 3) / 4 * (image.format.blockCode == BlockCode::kDxt1 ? 8 : 16);
    rows = (size.height + 3) / 4;
  }
  return {size, pitch, static_cast<std::uint64_t>(pitch) * rows};
}

// With a level's index as the count, this is the offset of that level within its face.
std::uint64_t BytesOfFirstLevels(const BaseImage& image, int count) {
  std::uint64_t bytes = 0;
  for (int level = 0; level < count; ++level) bytes += LayOutLevel(image, level).byteCount;
  return bytes;
}

bool IsSoundExtent(Size size) {
  return size.width >= 0 && size.width <= kMaxSide && size.height >= 0 && size.height <= kMaxSide;
}

BaseImage DescriptionOf(const BaseImage& image) {
  return {image.format, image.width, image.height, image.pitch, image.mipLevelCount, image.cubeFaceCount};
}

}  // namespace

SourcePixels BaseImage::AsSource(int face) const {
  return {Pixels() + face * GetBaseImageDataSize(*this), pitch, &format};
}

TargetPixels BaseImage::AsTarget(int face) { return {Pixels() + face * GetBaseImageDataSize(*this), pitch, &format}; }

std::size_t GetBaseImageDataSize(const BaseImage& image) {
  return static_cast<std::size_t>(BytesOfFirstLevels(image, image.LevelCount()));
}

std::optional<std::size_t> CheckedImageSize(const BaseImage& image) {
  if (!IsSoundExtent(image.Extent()) || image.mipLevelCount < 0 || image.mipLevelCount > kMaxLevels) return {};
  if (image.cubeFaceCount != 0 && image.cubeFaceCount != 1 && image.cubeFaceCount != 6) return {};
  // The extent was checked above, so this product of width and pixel size stays small enough for
  // an int.
  if (!image.format.IsBlockCompressed() && image.pitch < image.width * image.format.bytesPerPixel) return {};
  // The sum is kept in 64 bits so that it can be compared with the limit before it is narrowed. A
  // pitch below 2^31 times 2^24 rows stays below 2^55, which leaves room for six faces.
  const std::uint64_t bytes = BytesOfFirstLevels(image, image.LevelCount()) * image.FaceCount();
  if (bytes > kMaxImageBytes) return {};
  return static_cast<std::size_t>(bytes);
}

ImageLevel GetBaseImageLevel(const BaseImage& image, int face, int level) {
  const LevelLayout layout = LayOutLevel(image, level);
  const std::byte* first = image.AsSource(face).pixels + BytesOfFirstLevels(image, level);
  return {layout.size, layout.pitch, {first, static_cast<std::size_t>(layout.byteCount)}};
}

bool AllocPixels(BaseImage& image, std::source_location where) {
  const auto size = CheckedImageSize(image);
  if (!size || !image.storage.Allocate(*size, where)) return false;
  // Pixels() prefers the borrowed pointer, so a leftover one would hide the new storage. On
  // failure it stays as it was.
  image.borrowed = nullptr;
  return true;
}

std::optional<BaseImage> AllocBaseImage(Size size, const ColorFormat& format, RowPadding padding,
                                        std::source_location where) {
  if (!IsSoundExtent(size)) return std::nullopt;
  const int rowBytes = format.IsBlockCompressed() ? 0 : size.width * format.bytesPerPixel;
  // Rounds up to four bytes: 5 pixels of 3 bytes make 15, padded to 16. A block-compressed image
  // gets 0.
  BaseImage image{format, size.width, size.height, padding == RowPadding::kNone ? rowBytes : (rowBytes + 3) / 4 * 4};
  if (!AllocPixels(image, where)) return std::nullopt;
  return image;
}

std::optional<BaseImage> CloneBaseImage(const BaseImage& image, std::source_location where) {
  BaseImage clone = DescriptionOf(image);
  if (!AllocPixels(clone, where)) return std::nullopt;
  // For a view 10 pixels wide at 4 bytes, in rows of 400, the last 360 bytes are left out. An
  // empty image skips the subtraction, which would wrap below zero.
  std::size_t byteCount = clone.storage.size();
  // A view's last row ends before its pitch does.
  if (byteCount != 0 && image.LevelCount() == 1 && !image.format.IsBlockCompressed())
    byteCount -= image.pitch - image.width * image.format.bytesPerPixel;
  std::copy_n(image.Pixels(), byteCount, clone.Pixels());
  return clone;
}

BaseImage BorrowBaseImage(const TargetPixels& pixels, Size size) {
  return {.format = *pixels.format,
          .width = size.width,
          .height = size.height,
          .pitch = pixels.pitch,
          .borrowed = pixels.pixels};
}

std::optional<BaseImage> SubBaseImageView(BaseImage& image, const Rect& rect) {
  if (rect.Empty() || !image.Bounds().Contains(rect) || image.format.IsBlockCompressed() || image.LevelCount() > 1)
    return std::nullopt;
  // The view keeps the parent's pitch, so stepping down a row lands in the same column. For a cube
  // map it lies in the first face.
  return BorrowBaseImage({image.AsTarget().At(rect.Origin()), image.pitch, &image.format}, rect.Extent());
}

}  // namespace varur
