/*
 * Keeps two textures in the renderer for drawing through a mask: one made from the MaskPlane, and
 * a work texture that holds a picture of the target. CopyTargetToMaskWork copies an area of the
 * target into the work texture, and CompositeMaskWork draws an area of that back, leaving out the
 * pixels that the mask holds back. Draws still batched are sent out before either texture is read
 * or replaced.
 */
#include "media/d3d9/mask_pass.h"

#include <algorithm>

#include "media/d3d9/draw_2d.h"
#include "media/d3d9/draw_targets.h"
#include "media/graphics/device_log.h"

namespace varur::d3d9 {
namespace {

constexpr const char16_t* kMaskFailure = u"マスク用イメージテクスチャの作成に失敗しました";
constexpr const char16_t* kWorkFailure = u"マスク用スクリーンテクスチャの作成に失敗しました";

// With alpha if possible, for the targets that have it.
D3DFORMAT WorkFormat(const FormatTable& formats) {
  // Any other alpha format is passed over for the one without alpha, which may itself be unknown;
  // CreateMaskTextures tests for that.
  const D3DFORMAT withAlpha = formats.For(TextureFormat::kDrawableAlpha32);
  return withAlpha == D3DFMT_A8R8G8B8 ? withAlpha : formats.For(TextureFormat::kDrawableRgb32);
}

}  // namespace

bool CreateMaskTextures(Renderer& renderer, const MaskPlane& plane) {
  // A plane of 640 by 480 gets textures of 1024 by 512, of which the plane covers the top left.
  const Size size = RoundUpToPowersOfTwo(plane.size);
  const D3DFORMAT workFormat = WorkFormat(renderer.formats);
  if (workFormat == D3DFMT_UNKNOWN)
    return Fail(u"マスク描画用カラーバッファで使用できるテクスチャフォーマットがありませんでした");
  const D3DFORMAT maskFormat = renderer.formats.For(TextureFormat::kAlphaTest16);
  if (maskFormat == D3DFMT_UNKNOWN)
    return Fail(u"マスク描画用アルファチャンネルバッファで使用できるテクスチャフォーマットがありませんでした");
  // Dynamic usage is what lets UpdateMaskTexture lock a texture in the device's own memory.
  auto mask = Texture::Create(renderer.device, {size, maskFormat, D3DUSAGE_DYNAMIC}, {kMaskFailure, kMaskFailure});
  if (!mask) return false;
  auto work = Texture::Create(renderer.device, {size, workFormat, D3DUSAGE_RENDERTARGET}, {kWorkFailure, kWorkFailure});
  if (!work) return false;

  renderer.FinishDrawing();
  if (const Texture& old = renderer.maskWork) {
    const Rect area = Rect::At({}, old.Shape().size);
    CopySurfaceRect(renderer.device, old.SurfaceOf(), area, work->SurfaceOf(), area);
  }
  renderer.mask = std::move(*mask);
  renderer.maskWork = std::move(*work);
  return UpdateMaskTexture(renderer, plane, plane.Bounds());
}

void ReleaseMaskTextures(Renderer& renderer) {
  renderer.FinishDrawing();
  renderer.mask = {};
  renderer.maskWork = {};
}

// Every value but 0 holds a pixel back, so it sets the whole texel, however few bits of that are alpha.
bool UpdateMaskTexture(Renderer& renderer, const MaskPlane& plane, const Rect& area) {
  if (!renderer.mask || area.Empty()) return true;
  // The lock discards nothing, so texels outside `area` stay. Its row 0 is the area's top, while
  // the plane's rows count from its own.
  const SurfaceLock lock(renderer.mask.SurfaceOf(), area, 0);
  if (!lock) return false;
  const int texelBytes = ColorFormatOfD3DFormat(renderer.mask.Shape().format)->bytesPerPixel;
  for (int y = area.top; y < area.bottom; ++y) {
    std::byte* texel = lock.Row(y - area.top);
    for (const std::uint8_t value : std::span(plane.Row(y) + area.left, area.Width())) {
      texel = std::fill_n(texel, texelBytes, value != 0 ? std::byte{0xFF} : std::byte{0});
    }
  }
  return true;
}

void CopyTargetToMaskWork(Renderer& renderer, const Rect& area) {
  renderer.FinishDrawing();
  IDirect3DSurface9* const target = TargetInSlot(renderer, 0);
  if (target && renderer.maskWork) CopySurfaceRect(renderer.device, target, area, renderer.maskWork.SurfaceOf(), area);
}

void CompositeMaskWork(Renderer& renderer, const Rect& area) {
  FlushDrawBatch();
  CopyPass pass{.sources = {CopySource(renderer.maskWork, area), CopySource(renderer.mask, area)},
                .target = TargetInSlot(renderer, 0),
                .to = area,
                .shader = renderer.shaders.Mask()};
  if (!pass.target || !renderer.maskWork) return;

  // The stages can hold a pixel back only by its alpha, so what they let through is opaque.
  const StageProgram stages{{{D3DTOP_SELECTARG1, D3DTA_TEXTURE}, {}, renderer.maskWork.Get(), 0},
                            {{}, {D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT}, renderer.mask.Get(), 1}};
  if (!pass.shader) {
    pass.stages = &stages;
    pass.alphaTest = {Comparison::kGreater, 0};
  }
  DrawCopyPass(renderer, pass);
}

}  // namespace varur::d3d9
