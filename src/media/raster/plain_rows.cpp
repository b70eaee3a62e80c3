#include "media/base/bytes.h"
#include "media/raster/rows.h"

namespace varur::raster {
namespace {

template <typename Format, BlendMode Mode>
void DrawRow(const Brush& sharedBrush, const Run& sharedRun) {
  // Copies, which the stores to the target cannot alias.
  const Brush brush = sharedBrush;
  const Run run = sharedRun;
  using Pixel = typename Format::Pixel;

  for (int i = 0; i < run.count; ++i) {
    Texel texel{run.texels[brush.kind == TexelKind::kSolid ? 0 : i]};
    if (brush.kind == TexelKind::kKeyed && texel.color == brush.key) continue;
    if (HasAlpha(brush.kind)) texel.alpha = static_cast<int>(texel.color >> Format::kAlphaShift) & 0xFF;
    if (brush.kind == TexelKind::kTestedAlpha) {
      if (texel.alpha == 0) continue;
      if (texel.alpha == 255) texel.alpha = kWhole;
    }
    if (run.wipes) texel.wipe = run.wipes[i];

    std::byte* const pixel = run.target + i * sizeof(Pixel);
    const auto result = PixelRule<Format, Mode>::Apply(brush.blending, LoadLittleEndian<Pixel>(pixel), texel);
    StoreLittleEndian(pixel, static_cast<Pixel>(result));
  }
}

}  // namespace

RowKernel PlainRow(MemImgFormat format, BlendMode mode) {
  return ForMode(mode, [format]<BlendMode Mode>(ModeConstant<Mode>) -> RowKernel {
    return format == MemImgFormat::kRgb565 ? DrawRow<Rgb565, Mode> : DrawRow<Xrgb8888, Mode>;
  });
}

}  // namespace varur::raster
