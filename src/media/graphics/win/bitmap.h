// Lets a Windows bitmap be the source of a transfer; see graph_transfer.h.
#pragma once

#include <windows.h>

#include <optional>

#include "media/image/base_image.h"

namespace varur {

// A view of a DIB section's rows, in the order in which they lie in memory. Nothing for any other bitmap, or for one
// whose pixels are not of `format`'s size.
inline std::optional<BaseImage> BorrowBitmap(HBITMAP bitmap, const ColorFormat& format) {
  BITMAP info;
  if (!GetObjectW(bitmap, sizeof info, &info) || !info.bmBits || info.bmBitsPixel != format.bytesPerPixel * 8) {
    return std::nullopt;
  }
  const int pitch = (info.bmWidthBytes + 3) & -4;
  return BorrowBaseImage({static_cast<std::byte*>(info.bmBits), pitch, &format}, {info.bmWidth, info.bmHeight});
}

}  // namespace varur
