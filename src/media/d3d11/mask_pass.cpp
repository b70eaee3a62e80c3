/*
 * Keeps two textures for masked drawing: one holds the mask plane's pixels, uploaded by rectangle,
 * the other is a drawable work copy of the target's picture. CreateMaskTextures swaps both in
 * together and uploads the whole plane. CopyTargetToMaskWork then saves an area of target 0, and
 * CompositeMaskWork draws that area back through the mask's pixel shader with the mask as second
 * source.
 */
#include "media/d3d11/mask_pass.h"

#include "media/d3d11/copy_pass.h"
#include "media/d3d11/draw_targets.h"

namespace varur::d3d11 {
namespace {

void ReplaceTextures(Renderer& renderer, Texture mask, Texture work) {
  // Batched draws go out and bound surfaces are let go first, because the moves below give up the
  // old textures.
  FlushDrawBatch();
  renderer.state.UnbindSurfaces();
  renderer.mask = std::move(mask);
  renderer.maskWork = std::move(work);
  UpdateDrawTargets(renderer);
}

}  // namespace

bool CreateMaskTextures(Renderer& renderer, const MaskPlane& plane) {
  ID3D11Device& device = *renderer.device.Get();
  auto mask = Texture::Create(device, {plane.size, kMaskFormat},
                              {u"マスクイメージ用テクスチャの作成に失敗しました",
                               u"マスクイメージテクスチャ用シェーダーリソースビューの作成に失敗しました"});
  if (!mask) return false;
  auto work = Texture::Create(device, {.size = plane.size, .drawable = true},
                              {u"マスク用スクリーンテクスチャの作成に失敗しました\n",
                               u"マスクスクリーンテクスチャ用シェーダーリソースビューの作成に失敗しました",
                               u"マスクスクリーンテクスチャ用レンダーターゲットビューの作成に失敗しました"});
  // Up to here the renderer is untouched, so a failure of either texture leaves it with its former
  // pair.
  if (!work) return false;

  // The old work picture is carried over before ReplaceTextures, which overwrites the texture that
  // `old` refers to.
  if (const Texture& old = renderer.maskWork) CopyRectThroughShader(renderer, {old, work->AsTarget(), old.Bounds()});
  ReplaceTextures(renderer, std::move(*mask), std::move(*work));
  UpdateMaskTexture(renderer, plane, plane.Bounds());
  return true;
}

void ReleaseMaskTextures(Renderer& renderer) { ReplaceTextures(renderer, {}, {}); }

void UpdateMaskTexture(Renderer& renderer, const MaskPlane& plane, const Rect& area) {
  if (!renderer.mask || area.Empty()) return;
  const D3D11_BOX box = AsBox(area);
  // The source starts at the area's first pixel but steps by the whole plane's pitch: for left 8
  // and top 2 it is Row(2) + 8.
  renderer.Context().UpdateSubresource(renderer.mask.Get(), 0, &box, plane.Row(area.top) + area.left, plane.pitch, 0);
}

void CopyTargetToMaskWork(Renderer& renderer, const Rect& area) {
  if (const Texture* const target = TargetTexture(renderer, 0)) {
    CopyRectThroughShader(renderer, {{*target, area}, renderer.maskWork.AsTarget(), area});
  }
}

void CompositeMaskWork(Renderer& renderer, const Rect& area) {
  ID3D11PixelShader* const shader = renderer.shaders.Pixel(MaskPixelShader());
  if (!shader || !renderer.maskWork) return;
  CopyRectThroughShader(renderer, {.source = {renderer.maskWork, area},
                                   .target = TargetInSlot(renderer, 0),
                                   .to = area,
                                   .shader = shader,
                                   .second = {renderer.mask, area}});
}

}  // namespace varur::d3d11
