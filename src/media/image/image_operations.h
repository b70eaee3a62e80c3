// Copying, painting and single pixels of base images.
#pragma once

#include <cstdint>
#include <optional>

#include "media/base/geometry.h"
#include "media/image/base_image.h"

namespace varur {

// Convert between any formats and clip to both images. They fail only when an image cannot be decompressed.
bool CopyBaseImageRect(const BaseImage& source, const Rect& sourceRect, BaseImage& target, Point at);
bool CopyWholeBaseImage(const BaseImage& source, BaseImage& target, Point at = {});

// The rectangle is clipped. They fail when it is empty or starts beyond the right or bottom edge. For an image of one
// byte per pixel, the colour's red is the byte to write.
bool ZeroBaseImageRect(BaseImage& image, const Rect& rect);
bool PaintBaseImageRect(BaseImage& image, const Rect& rect, Rgba color);
void PaintBaseImage(BaseImage& image, Rgba color);

enum class CircleStyle { kOutline, kFilled };
void DrawCircleToBaseImage(BaseImage& image, Point center, int radius, Rgba color, CircleStyle style);

// Both decompress the image first, and fail outside it. A channel that the format lacks reads as 0.
std::optional<Rgba> GetBaseImagePixelRGBA(BaseImage& image, Point at);
bool WriteBaseImagePixel(BaseImage& image, Point at, Rgba color);

// `GetBaseImagePixelRGBA` for a point known to be inside an uncompressed image.
Rgba ReadPixel(const BaseImage& image, Point at);

// Each channel of a packed pixel at the top of its byte, without scaling. The point is not checked.
std::uint32_t ReadPixelAsARGB32(const BaseImage& image, Point at);

// Both fail for a block-compressed image, and mirroring also for an empty one.
bool MirrorBaseImageX(BaseImage& image);
bool FlipBaseImageY(BaseImage& image);

// The highest index in use, or nothing when the image has no palette.
std::optional<int> GetBaseImageMaxPaletteIndex(const BaseImage& image);

}  // namespace varur
