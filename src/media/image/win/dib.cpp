/*
 * Moves pixels between base images and Windows bitmaps, leaving to GDI the conversions that are
 * not done here. Both routes through GDI meet in DrawIntoSection: ConvertTo24Bits copies the drawn
 * pixels into a base image, while CreateDibFromImage hands the section itself to the caller.
 * Loading a DIB from a file or from memory passes through MakeDib, which decompresses the image,
 * wraps it as a bitmap and draws that. A negative height marks top-down rows, and borrowed pixels
 * must stay alive until the drawing is done.
 */
#include "media/image/win/dib.h"

#include <algorithm>
#include <cstring>

#include "media/base/log.h"
#include "media/base/scope_exit.h"
#include "media/image/block_compression.h"
#include "media/image/codecs/bmp_format.h"
#include "media/image/codecs/platform_decoders.h"
#include "media/image/image_loading.h"
#include "media/image/image_operations.h"

namespace varur {
namespace {

Size ExtentOf(const BitmapInfo& info) { return {info.header.biWidth, std::abs(info.header.biHeight)}; }

int PitchOf(int width, int bitCount) { return static_cast<int>(bmp::RowSize(width, bitCount)); }

BitmapInfo TopDownInfo(Size size, int bitCount) {
  return {.header = {.biSize = sizeof(BITMAPINFOHEADER),
                     .biWidth = size.width,
                     .biHeight = -size.height,
                     .biPlanes = 1,
                     .biBitCount = static_cast<WORD>(bitCount),
                     .biCompression = BI_RGB}};
}

// Chooses the depth of the new section. Without a target, an 8-bit source keeps its palette and
// others get 24 bits. A 16-bit target is used as it is. A 32-bit one is used unless the source has
// 24 bits; then the section stays at 24 and `target` is rewritten to match.
BitmapInfo SectionInfo(const BitmapInfo& source, ColorFormat* target) {
  BitmapInfo info = TopDownInfo(ExtentOf(source), 24);
  if (!target) {
    if (source.header.biBitCount != 8) return info;
    info.header.biBitCount = 8;
    info.colors = source.colors;
  } else if (target->bitsPerPixel == 16 || (target->bitsPerPixel > 24 && source.header.biBitCount != 24)) {
    info.header.biBitCount = static_cast<WORD>(target->bitsPerPixel);
    info.header.biCompression = BI_BITFIELDS;
    info.colors = {target->red.mask, target->green.mask, target->blue.mask};
  } else if (target->bitsPerPixel == 32) {
    *target = kFormatRGB24;
  }
  return info;
}

// `bits` points into memory owned by the section, so it is valid only while `section` lives.
struct Drawing {
  DibSection section;
  void* bits = nullptr;
};

// Has the system draw a bitmap into a new section.
Drawing DrawIntoSection(const BitmapInfo& sectionInfo, const BitmapInfo& info, const std::byte* bits, bool mirror) {
  const HDC context = CreateCompatibleDC(nullptr);
  const ScopeExit deleteContext([&] { DeleteDC(context); });
  Drawing drawing;
  drawing.section.reset(CreateDIBSection(context, sectionInfo.Get(), DIB_RGB_COLORS, &drawing.bits, nullptr, 0));
  if (!drawing.section || !drawing.bits) {
    AddLogTextU16(drawing.section ? u"ＤＩＢの作成に失敗しました2\n" : u"ＤＩＢの作成に失敗しました3\n");
    return {};
  }

  const auto [width, height] = ExtentOf(info);
  const HGDIOBJ previous = SelectObject(context, drawing.section.get());
  // The negative source width makes StretchDIBits read the columns from right to left, which
  // SetDIBitsToDevice cannot do.
  const int rows =
      mirror ? StretchDIBits(context, 0, 0, width, height, width - 1, 0, -width, height, bits, info.Get(),
                             DIB_RGB_COLORS, SRCCOPY)
             : SetDIBitsToDevice(context, 0, 0, width, height, 0, 0, 0, height, bits, info.Get(), DIB_RGB_COLORS);
  // GDI may batch its calls, so they are flushed before the section's memory is read directly. The
  // bitmap is then deselected, because one still selected into a context cannot be deleted.
  GdiFlush();
  SelectObject(context, previous);
  if (rows == 0 || rows == static_cast<int>(GDI_ERROR)) return {};
  return drawing;
}

std::optional<BaseImage> ConvertTo24Bits(const BitmapInfo& info, const std::byte* bits) {
  const Size size = ExtentOf(info);
  const Drawing drawing = DrawIntoSection(TopDownInfo(size, 24), info, bits, false);
  if (!drawing.section) return std::nullopt;
  auto image = AllocBaseImage(size, kFormatRGB24);
  if (!image) {
    AddLogTextU16(u"２４ビットカラー化したグラフィックを格納するメモリ領域の確保に失敗しました\n");
    return std::nullopt;
  }
  // One copy for all rows works only if the image pads its rows as a DIB does, to a multiple of
  // four bytes: 5 pixels of 24 bits take 16 bytes, not 15.
  std::memcpy(image->Pixels(), drawing.bits, image->storage.size());
  return image;
}

std::optional<ColorFormat> FormatOf(const BitmapInfo& info) {
  const int bitCount = info.header.biBitCount;
  if (info.header.biCompression == BI_BITFIELDS)
    return PackedFormat(bitCount, info.colors[0], info.colors[1], info.colors[2]);
  // Without masks, 16 bits mean 5 for each colour by the Windows definition. A 32-bit bitmap is
  // accepted only with masks.
  if (info.header.biCompression != BI_RGB || bitCount == 32) return std::nullopt;
  return bitCount == 16 ? kFormatX1R5G5B5 : kFormatRGB24;
}

DibSection MakeDib(std::optional<BaseImage> image, bool mirror, ColorFormat* target) {
  // Compressed blocks have to be expanded first, as GDI cannot draw them. The bitmap may borrow
  // from `image`, which lives until the section has its own copy of the pixels.
  if (!image || !DecompressBlockImage(*image)) return nullptr;
  const auto bitmap = BaseImageToBitmap(*image, PixelSharing::kBorrow);
  return bitmap ? CreateDibFromImage(bitmap->info, bitmap->bits.Pixels(), mirror, target) : nullptr;
}

}  // namespace

std::optional<BaseImage> ConvertBitmapWithSystem(std::span<const std::byte> info, std::span<const std::byte> bits) {
  BitmapInfo copy;
  // A header shorter than the structure leaves the rest zero, and a longer one is cut off. The
  // size is set afterwards so that the copy does not overwrite it.
  std::ranges::copy(info.first(std::min(info.size(), sizeof copy)), reinterpret_cast<std::byte*>(&copy));
  copy.header.biSizeImage = static_cast<DWORD>(bits.size());
  return ConvertTo24Bits(copy, bits.data());
}

std::optional<BaseImage> BitmapToBaseImage(const BitmapInfo& info, std::byte* bits, PixelSharing sharing) {
  const int bitCount = info.header.biBitCount;
  // A positive height means that the rows run bottom-up, so these bitmaps are redrawn rather than
  // borrowed.
  if (info.header.biHeight >= 0 || (bitCount != 16 && bitCount != 24 && bitCount != 32))
    return ConvertTo24Bits(info, bits);
  const auto format = FormatOf(info);
  if (!format) return std::nullopt;
  BaseImage image = BorrowBaseImage({bits, PitchOf(info.header.biWidth, bitCount), &*format}, ExtentOf(info));
  if (sharing == PixelSharing::kCopy) return CloneBaseImage(image);
  return image;
}

std::optional<Bitmap> BaseImageToBitmap(BaseImage& image, PixelSharing sharing, bool force24Bits) {
  const ColorFormat& format = image.format.IsPalette() && !force24Bits ? image.format : kFormatRGB24;
  BitmapInfo info = TopDownInfo(image.Extent(), format.bitsPerPixel);
  std::ranges::transform(format.palette, info.colors.begin(), &ColorU8::Argb);

  // Borrowing needs the DIB's exact row size as well as its layout, since a bitmap header has no
  // field for the pitch. Otherwise the pixels are copied, and converted where the formats differ.
  if (sharing == PixelSharing::kBorrow && format.HasLayoutOf(image.format) &&
      image.pitch == PitchOf(image.width, format.bitsPerPixel))
    return Bitmap{info, BorrowBaseImage(image.AsTarget(), image.Extent())};
  auto bits = AllocBaseImage(image.Extent(), format);
  if (!bits || !CopyWholeBaseImage(image, *bits)) return std::nullopt;
  return Bitmap{info, std::move(*bits)};
}

DibSection CreateDibFromImage(const BitmapInfo& info, const std::byte* bits, bool mirror, ColorFormat* target) {
  return DrawIntoSection(SectionInfo(info, target), info, bits, mirror).section;
}

DibSection MakeDibFromImageSource(std::span<const std::byte> file, bool mirror, ColorFormat* target) {
  return MakeDib(LoadImageToBaseImage(file), mirror, target);
}

DibSection MakeDibFromImageFile(std::u16string_view path, bool mirror, ColorFormat* target) {
  return MakeDib(LoadImageToBaseImage(path), mirror, target);
}

}  // namespace varur
