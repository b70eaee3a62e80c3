/*
 * For memory, the rectangle is copied into a staging texture of its own size, which stays mapped
 * in the renderer's lockedPixels while the caller works on the borrowed image. UnlockPixels, or
 * the next LockPixels, ends that. For a texture, the copy pass draws the rectangle into the
 * target, by way of a texture in between where the source cannot be read directly.
 */
#include "media/d3d11/read_back.h"

#include "media/d3d11/copy_pass.h"
#include "media/d3d11/handle_objects.h"
#include "media/graphics/device_log.h"

namespace varur::d3d11 {
namespace {

// To the top-left corner of a texture of the same format.
void CopyTexels(Renderer& renderer, const Texture& texture, const DeviceSurface& source, const Rect& rect,
                ID3D11Texture2D* to) {
  // Draws still waiting in the batch have to reach the source first, or the copy would miss them.
  FlushDrawBatch();
  const D3D11_BOX box = AsBox(rect);
  renderer.Context().CopySubresourceRegion(to, 0, 0, 0, 0, texture.Get(),
                                           texture.Shape().Subresource(source.surface, source.mipLevel), &box);
}

std::optional<BaseImage> MapTextureForRead(Renderer& renderer, const DeviceSurface& source, const Rect& rect) {
  const Texture* const texture = TextureOf(renderer, source);
  const ColorFormat* const format = texture ? FormatToColorFormat(texture->Shape().format) : nullptr;
  if (!format) return std::nullopt;

  D3D11_TEXTURE2D_DESC desc = DescribeTexture({rect.Extent(), texture->Shape().format}, 0);
  desc.Usage = D3D11_USAGE_STAGING;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  CountedPtr<ID3D11Texture2D> staging;
  if (FAILED(renderer.device->CreateTexture2D(&desc, nullptr, staging.Out()))) {
    Fail(u"描画対象バッファ読み取り用のテクスチャの作成に失敗しました");
    return std::nullopt;
  }
  CopyTexels(renderer, *texture, source, rect, staging.Get());

  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Without a do-not-wait flag, Map blocks until the device has finished the copy.
  if (FAILED(renderer.Context().Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped))) {
    Fail(u"描画対象バッファ読み取り用のテクスチャのマッピングに失敗しました");
    return std::nullopt;
  }
  // The renderer takes the texture only once it is mapped, so UnlockPixels never unmaps one that
  // is not. The image below points into this mapping, with rows RowPitch bytes apart, which may be
  // more than the pixels fill.
  renderer.lockedPixels = std::move(staging);
  return BorrowBaseImage({static_cast<std::byte*>(mapped.pData), static_cast<int>(mapped.RowPitch), format},
                         rect.Extent());
}

}  // namespace

std::optional<BaseImage> LockPixels(Renderer& renderer, const DeviceSurface& source, const Rect& rect) {
  // Even if the new lock then fails, the image of the earlier one is no longer valid.
  UnlockPixels(renderer);
  std::optional<BaseImage> pixels = MapTextureForRead(renderer, source, rect);
  if (!pixels) Fail(u"描画対象バッファのロックに失敗しました");
  return pixels;
}

void UnlockPixels(Renderer& renderer) {
  if (renderer.lockedPixels) renderer.Context().Unmap(renderer.lockedPixels.Get(), 0);
  renderer.lockedPixels.Reset();
}

bool CopyRectToTexture(Renderer& renderer, const DeviceSurface& source, const Rect& rect, const Texture& target,
                       Point to) {
  const Texture* const texture = TextureOf(renderer, source);
  if (!texture) return false;
  CopyPass pass{{*texture, rect}, target.AsTarget(), Rect::At(to, rect.Extent())};

  // The pass can read only the first level of a flat texture, and not its own target.
  std::optional<Texture> between;
  // A 64x32 rectangle at (100, 50) becomes a 64x32 texture read from (0, 0), which is why the
  // pass's source is replaced below. `between` is declared outside the branch so that it lives
  // until the pass has run.
  if (texture == &target || texture->Shape().faces != 1 || source.mipLevel != 0) {
    constexpr const char16_t* kFailure = u"ダウンサンプリング用テクスチャの作成に失敗しました";
    between = Texture::Create(*renderer.device.Get(), {rect.Extent(), texture->Shape().format}, {kFailure, kFailure});
    if (!between) return false;
    CopyTexels(renderer, *texture, source, rect, between->Get());
    pass.source = *between;
  }
  CopyRectThroughShader(renderer, pass);
  return true;
}

}  // namespace varur::d3d11
