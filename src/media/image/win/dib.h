// Between base images and Windows device-independent bitmaps.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "media/image/base_image.h"

namespace varur {

// A BITMAPINFO with room for a whole palette, or for the three masks of bit fields.
struct BitmapInfo {
  BITMAPINFOHEADER header{};
  std::array<DWORD, 256> colors{};

  const BITMAPINFO* Get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

struct Bitmap {
  BitmapInfo info;
  BaseImage bits;
};

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using DibSection = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

// Pixels that need no conversion may be borrowed; the result then must not outlive them.
enum class PixelSharing { kBorrow, kCopy };

// Top-down bitmaps of 16 bits or more keep their layout; the system converts the others to 24 bits.
std::optional<BaseImage> BitmapToBaseImage(const BitmapInfo& info, std::byte* bits, PixelSharing sharing);

// A top-down bitmap of 8 bits for a palette image, unless forced, and of 24 bits otherwise.
std::optional<Bitmap> BaseImageToBitmap(BaseImage& image, PixelSharing sharing, bool force24Bits = false);

// The section gets the depth of `target` where that is given and can be used, which is otherwise changed to say what
// the section got. Null on failure.
DibSection CreateDibFromImage(const BitmapInfo& info, const std::byte* bits, bool mirror,
                              ColorFormat* target = nullptr);
DibSection MakeDibFromImageSource(std::span<const std::byte> file, bool mirror, ColorFormat* target = nullptr);
DibSection MakeDibFromImageFile(std::u16string_view path, bool mirror, ColorFormat* target = nullptr);

}  // namespace varur
