/*
 * Keeps pixels, a palette and a transparent colour in a shared Base, and fills or converts into
 * them. Setup creates the Base; MakeView gives another window onto the same one, so a pixel
 * written through one image shows in the other where they overlap. FromBaseImage and CopyConvert
 * meet in Convert, which clips the rectangle against source and target before any pixel is
 * converted.
 */
#include "media/raster/mem_img.h"

#include <algorithm>
#include <limits>

#include "media/base/buffer.h"
#include "media/base/tracked.h"

namespace varur {
namespace {

constexpr std::int64_t kRowAlignment = 16;

// Each pixel takes 32 bits: the colour in the low 16, alpha in the byte above them, and the top
// byte in no mask.
constexpr ColorFormat kRgb565WithAlpha = PackedFormat(32, 0xF800, 0x07E0, 0x001F, 0xFF0000);
constexpr ColorFormat kRgb565Palette = PackedFormat(8, 0xF800, 0x07E0, 0x001F);
constexpr ColorFormat kXrgb8888Palette = PackedFormat(8, 0xFF0000, 0xFF00, 0xFF);
constexpr ColorFormat kOneChannel = PackedFormat(8, 0xFF, 0xFF, 0xFF, 0xFF);

// A palette rules out alpha, and a single channel drops both flags. A format value outside the
// enumeration gives nothing, which makes Setup fail.
std::optional<MemImgLayout> Normalized(MemImgLayout layout) {
  switch (layout.format) {
    case MemImgFormat::kRgb565:
    case MemImgFormat::kXrgb8888: return MemImgLayout{layout.format, layout.palette, layout.alpha && !layout.palette};
    case MemImgFormat::kSingleChannel: return MemImgLayout{layout.format};
  }
  return std::nullopt;
}

std::uint32_t PaletteEntry(MemImgFormat format, ColorU8 color) {
  if (format == MemImgFormat::kXrgb8888) return color.Argb() & kFormatXRGB32.ColorMask();
  return MakeFormatColorCode(kFormatR5G6B5, {color.red, color.green, color.blue});
}

template <typename Pixel>
void FillRows(MemImg& image, const Rect& rect, std::uint32_t value) {
  // Copying a row is several times faster than filling one pixel by pixel.
  const auto row = [&](int y) { return reinterpret_cast<Pixel*>(image.At(rect.left, y)); };
  // The first row is written unconditionally, so the rectangle must not be empty; FillRaw sees to
  // that. The cast keeps the low bits: 0x12345 is stored as 0x2345 in a 16-bit pixel.
  std::fill_n(row(rect.top), rect.Width(), static_cast<Pixel>(value));
  for (int y = rect.top + 1; y < rect.bottom; ++y) std::copy_n(row(rect.top), rect.Width(), row(y));
}

}  // namespace

const ColorFormat& MemImgColorFormat(MemImgLayout layout) {
  if (layout.format == MemImgFormat::kSingleChannel) return kOneChannel;
  const bool narrow = layout.format == MemImgFormat::kRgb565;
  if (layout.palette) return narrow ? kRgb565Palette : kXrgb8888Palette;
  if (layout.alpha) return narrow ? kRgb565WithAlpha : kFormatARGB32;
  return narrow ? kFormatR5G6B5 : kFormatXRGB32;
}

struct MemImg::Base {
  Buffer pixels;
  std::array<std::uint32_t, kPaletteSize> palette{};
  std::uint32_t transparentColor = 0;
  bool transparencyEnabled = true;
};

std::optional<MemImg> MemImg::Setup(Size size, MemImgLayout layout, std::uint32_t transparentColor,
                                    std::source_location where) {
  const auto normalized = Normalized(layout);
  const auto [shorter, longer] = std::minmax(size.width, size.height);
  if (!normalized || shorter < 0 || longer > kMaxSide) return std::nullopt;

  const int bytesPerPixel = MemImgColorFormat(*normalized).bytesPerPixel;
  // Rounds each row up to whole 16-byte steps: 5 pixels of 2 bytes take 10 bytes and get a pitch
  // of 16.
  const std::int64_t pitch = (bytesPerPixel * size.width + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
  if (pitch * size.height > std::numeric_limits<int>::max()) return std::nullopt;

  MemImg image;
  image.base_ = MakeTrackedShared<Base>(Here());
  if (!image.base_->pixels.Allocate(static_cast<std::size_t>(pitch * size.height), where)) return std::nullopt;
  image.base_->transparentColor = transparentColor;
  image.pixels_ = image.base_->pixels.data();
  image.size_ = size;
  image.layout_ = *normalized;
  image.bytesPerPixel_ = bytesPerPixel;
  image.pitch_ = static_cast<int>(pitch);
  return image;
}

std::optional<MemImg> MemImg::MakeView(const Rect& rect) const {
  // Reversed edges, and a rectangle that reaches outside the image, are refused and not clipped.
  if (!IsReady() || rect != Ordered(rect) || !Bounds().Contains(rect)) return std::nullopt;
  MemImg view = *this;
  // An empty rectangle may sit on the far edge, where there is no pixel to point at, so such a
  // view keeps the start of this image.
  if (!rect.Empty()) view.pixels_ = view.At(rect.left, rect.top);
  view.size_ = rect.Extent();
  return view;
}

std::uint32_t MemImg::TransparentColor() const { return base_->transparentColor; }

void MemImg::SetTransparentColor(std::uint32_t value) { base_->transparentColor = value; }

bool MemImg::TransparencyEnabled() const { return base_->transparencyEnabled; }

std::span<const std::uint32_t, MemImg::kPaletteSize> MemImg::Palette() const { return base_->palette; }

void MemImg::FillRaw(const Rect& rect, std::uint32_t value) {
  const Rect inside = Intersect(rect, Bounds());
  if (inside.Empty()) return;
  switch (bytesPerPixel_) {
    case 1: return FillRows<std::uint8_t>(*this, inside, value);
    case 2: return FillRows<std::uint16_t>(*this, inside, value);
    default: return FillRows<std::uint32_t>(*this, inside, value);
  }
}

bool MemImg::FromBaseImage(const BaseImage& source, const BaseImage* alpha, const Rect& from, Point to,
                           bool transparent) {
  if (!IsReady()) return false;
  // A single channel takes its level from the source's red; `alpha` and `transparent` play no
  // part.
  if (layout_.format == MemImgFormat::kSingleChannel) {
    return Convert(source.AsSource(), source.Bounds(), from, to, {.alphaOnly = true, .redAsAlpha = true});
  }

  ConvertOptions options;
  if (alpha) options.alphaImage = alpha->AsSource();
  if (transparent && layout_.alpha) {
    // The converter wants a colour, which a 16-bit pixel value is not.
    const Rgba key = SplitFormatColorCode(Format(), TransparentColor());
    options.transparentColor = MakeColorU8(key.red, key.green, key.blue, 0);
  }
  const Rect readable = alpha ? Intersect(source.Bounds(), alpha->Bounds()) : source.Bounds();
  // The palette and the transparency flag are touched only after this succeeds, so a failed call
  // leaves them as they were.
  if (!Convert(source.AsSource(), readable, from, to, options)) return false;

  if (layout_.palette) {
    std::ranges::transform(source.format.palette, base_->palette.begin(),
                           [this](ColorU8 color) { return PaletteEntry(layout_.format, color); });
  }
  if (!layout_.alpha) base_->transparencyEnabled = transparent;
  return true;
}

// Only pixels are converted: the palette and the transparent colour of this image stay as they
// were.
bool MemImg::CopyConvert(const MemImg& source, const Rect& from, Point to) {
  return Convert(source.AsSource(), source.Bounds(), from, to, {});
}

bool MemImg::Convert(const SourcePixels& source, const Rect& sourceBounds, const Rect& from, Point to,
                     const ConvertOptions& options) {
  const std::int64_t dx = std::int64_t{to.x} - from.left;
  const std::int64_t dy = std::int64_t{to.y} - from.top;
  const Rect readable = Intersect(from, sourceBounds);
  if (readable.Empty()) return false;
  // The target's bounds are moved into source coordinates for the clipping. With from.left = 10,
  // to.x = -5 and a target 100 wide, dx is -15, and source columns from 15 up to but not including
  // 115 can land; the copy starts at column 15, which falls on target column 0.
  const Rect copied = ClampEdges(-dx, -dy, Width() - dx, Height() - dy, readable);
  if (copied.Empty()) return false;
  const Point at{static_cast<int>(copied.left + dx), static_cast<int>(copied.top + dy)};
  return PixelFormatConvertBlt(AsTarget(), at, source, copied, options).has_value();
}

}  // namespace varur
