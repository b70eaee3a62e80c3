/*
 * Draws runs one pixel at a time for both target formats. Mode, format and pixel spacing are fixed
 * when a kernel is chosen, while the texel kind and wipes are looked at for each pixel. Each
 * texel's weights are settled before PixelRule combines it with the target pixel.
 */
#include "media/base/bytes.h"
#include "media/raster/rows.h"

namespace varur::raster {
namespace {

// A pixel may be wider than its colour: the bytes past the colour are left as they are.
template <typename Format, BlendMode Mode, std::size_t kStep>
void DrawRow(Brush brush, std::byte* target, const std::uint32_t* texels, const std::uint8_t* wipes, int count) {
  using Pixel = typename Format::Pixel;
  static_assert(kStep >= sizeof(Pixel));

  for (int i = 0; i < count; ++i) {
    Texel texel{texels[brush.kind == TexelKind::kSolid ? 0 : i]};
    // The whole word is compared, so bits above the colour count too.
    if (brush.kind == TexelKind::kKeyed && texel.color == brush.key) continue;
    if (HasAlpha(brush.kind)) texel.alpha = static_cast<int>(texel.color >> Format::kAlphaShift) & 0xFF;
    if (brush.kind == TexelKind::kTestedAlpha) {
      if (texel.alpha == 0) continue;
      // Left at 255, a plain mix from 0 to 200 would give 199.
      if (texel.alpha == 255) texel.alpha = kWhole;
    }
    if (wipes) texel.wipe = wipes[i];

    std::byte* const pixel = target + i * kStep;
    const auto result = PixelRule<Format, Mode>::Apply(brush.blending, LoadLittleEndian<Pixel>(pixel), texel);
    // The cast drops what lies above a 16-bit pixel: the texel's alpha or a carry out of red.
    StoreLittleEndian(pixel, static_cast<Pixel>(result));
  }
}

template <typename Format, BlendMode Mode, std::size_t kStep = sizeof(typename Format::Pixel)>
void DrawRows(const Brush& brush, const Run& run) {
  for (int row = 0; row < run.rows; ++row) {
    // Wipes have no pitch, so every row would get the same ones.
    DrawRow<Format, Mode, kStep>(brush, run.TargetRow(row), run.TexelRow(row), run.wipes, run.count);
  }
}

}  // namespace

RowKernel PlainRow(MemImgFormat format, BlendMode mode) {
  return ForMode(mode, [format]<BlendMode Mode>(ModeConstant<Mode>) -> RowKernel {
    return format == MemImgFormat::kRgb565 ? DrawRows<Rgb565, Mode> : DrawRows<Xrgb8888, Mode>;
  });
}

RowKernel PlainRow(MemImgFormat format, BlendMode mode, int pixelBytes) {
  if (format != MemImgFormat::kRgb565 || pixelBytes != sizeof(std::uint32_t)) return PlainRow(format, mode);
  return ForMode(mode, []<BlendMode Mode>(ModeConstant<Mode>) -> RowKernel {
    return DrawRows<Rgb565, Mode, sizeof(std::uint32_t)>;
  });
}

}  // namespace varur::raster
