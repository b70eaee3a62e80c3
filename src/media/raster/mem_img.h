// The software renderer's image: a rectangle of pixels in memory, which it may share with views of itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <source_location>
#include <span>

#include "media/base/geometry.h"
#include "media/image/base_image.h"

namespace varur {

enum class MemImgFormat {
  kRgb565,    // with alpha a pixel takes four bytes, and the third is the alpha
  kXrgb8888,  // with alpha the fourth byte is the alpha
  kSingleChannel,
};

struct MemImgLayout {
  MemImgFormat format = MemImgFormat::kRgb565;
  bool palette = false;  // pixels are one-byte indices of colours in `format`; such an image has no alpha
  bool alpha = false;

  friend constexpr bool operator==(MemImgLayout, MemImgLayout) = default;
};

// The format that goes with a screen of so many colour bits.
constexpr MemImgFormat MemImgFormatFor(int colorBits) {
  return colorBits == 32 ? MemImgFormat::kXrgb8888 : MemImgFormat::kRgb565;
}

// Lives as long as the process.
const ColorFormat& MemImgColorFormat(MemImgLayout layout);

// A copy is a view of the whole image. The pixels, the palette and the transparent colour are shared by all views and
// freed with the last. A default-constructed image is not ready: it has no pixels, and drawing with it does nothing.
class MemImg {
 public:
  static constexpr int kMaxSide = 1 << 20;
  static constexpr std::size_t kPaletteSize = 256;

  // The pixels start undefined. Fails on an impossible size or format, and when memory runs out.
  static std::optional<MemImg> Setup(Size size, MemImgLayout layout, std::uint32_t transparentColor = 0,
                                     std::source_location where = std::source_location::current());

  // Fails when `rect` leaves this image.
  std::optional<MemImg> MakeView(const Rect& rect) const;

  void Release() { *this = {}; }
  bool IsReady() const { return base_ != nullptr; }

  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  Size Extent() const { return size_; }
  Rect Bounds() const { return Rect::At({}, size_); }
  MemImgLayout Layout() const { return layout_; }
  const ColorFormat& Format() const { return MemImgColorFormat(layout_); }
  int BytesPerPixel() const { return bytesPerPixel_; }
  int Pitch() const { return pitch_; }  // a multiple of 16

  std::byte* At(int x, int y) { return pixels_ + Offset(x, y); }
  const std::byte* At(int x, int y) const { return pixels_ + Offset(x, y); }

  // For the pixel converter.
  SourcePixels AsSource() const { return {pixels_, pitch_, &Format()}; }
  TargetPixels AsTarget() { return {pixels_, pitch_, &Format()}; }

  // The members from here to `Palette` need an image that is ready.

  // The raw pixel value (for a palette image, the index) that transparent draws leave out.
  std::uint32_t TransparentColor() const;
  void SetTransparentColor(std::uint32_t value);

  // While this is off, every draw of the image is taken as not transparent.
  bool TransparencyEnabled() const;

  // Colours in the image's format; a 32-bit entry is 0x00RRGGBB.
  std::span<const std::uint32_t, kPaletteSize> Palette() const;

  // Stores a raw pixel value, whatever the draw state. The rectangle is clipped to the image.
  void FillRaw(std::uint32_t value) { FillRaw(Bounds(), value); }
  void FillRaw(const Rect& rect, std::uint32_t value);

  // Converts `from` of the source to this image's layout at `to`, with the palette if this image has one. With
  // `transparent`, the transparent colour becomes alpha 0, or stays in force where there is no alpha.
  // Whatever lies outside either image is left out; false when that leaves nothing, or the layouts do not convert.
  bool FromBaseImage(const BaseImage& source, const BaseImage* alpha, const Rect& from, Point to, bool transparent);

  // The same from another image, without blending or transparency.
  bool CopyConvert(const MemImg& source, const Rect& from, Point to);

 private:
  struct Base;

  bool Convert(const SourcePixels& source, const Rect& sourceBounds, const Rect& from, Point to,
               const ConvertOptions& options);

  std::ptrdiff_t Offset(int x, int y) const { return std::ptrdiff_t{y} * pitch_ + std::ptrdiff_t{x} * bytesPerPixel_; }

  std::shared_ptr<Base> base_;
  std::byte* pixels_ = nullptr;
  Size size_;
  MemImgLayout layout_;
  int bytesPerPixel_ = 0;
  int pitch_ = 0;
};

}  // namespace varur
