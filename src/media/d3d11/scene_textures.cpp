/*
 * Binds the DrawState's shadow maps to the pixel shader through the renderer's state cache, and
 * builds the volume texture that maps a colour to its brightest form. The volume is computed here
 * texel by texel and handed over when the texture is created, so it needs no later upload. The
 * shadow maps are looked up by handle again on each call.
 */
#include "media/d3d11/scene_textures.h"

#include <array>

#include "media/d3d11/handle_objects.h"
#include "media/graphics/device_log.h"
#include "media/graphics/max_brightness.h"

namespace varur::d3d11 {
namespace {

constexpr int kVolumeSide = kMaxBrightnessVolumeSide;

using Texel = std::array<std::uint8_t, 4>;

bool CreateVolume(const Device& device, CountedPtr<ID3D11ShaderResourceView>& view) {
  TrackedBuffer<Texel> texels;
  if (!texels.Allocate(kVolumeSide * kVolumeSide * kVolumeSide)) {
    return Fail(u"RGBカラーを輝度を最大にしたRGB値に変換するための転送元用メモリの確保に失敗しました");
  }
  // Blue runs fastest and red slowest, which makes blue x, green y and red z, as the lookup order
  // needs. Red 1, green 2, blue 3 lands at index kVolumeSide * kVolumeSide + 2 * kVolumeSide + 3.
  Texel* texel = texels.data();
  for (int red = 0; red < kVolumeSide; ++red) {
    for (int green = 0; green < kVolumeSide; ++green) {
      for (int blue = 0; blue < kVolumeSide; ++blue) {
        const ColorU8 color = MaxBrightnessTexel(red, green, blue);
        *texel++ = {color.red, color.green, color.blue, color.alpha};
      }
    }
  }

  const D3D11_TEXTURE3D_DESC desc{kVolumeSide,
                                  kVolumeSide,
                                  kVolumeSide,
                                  1,
                                  DXGI_FORMAT_R8G8B8A8_UNORM,
                                  D3D11_USAGE_DEFAULT,
                                  D3D11_BIND_SHADER_RESOURCE};
  // The row and slice pitches are in bytes. The device copies the texels during creation, so the
  // buffer may go when this function returns.
  const D3D11_SUBRESOURCE_DATA data{texels.data(), kVolumeSide * sizeof(Texel),
                                    kVolumeSide * kVolumeSide * sizeof(Texel)};
  CountedPtr<ID3D11Texture3D> texture;
  if (FAILED(device->CreateTexture3D(&desc, &data, texture.Out()))) {
    return Fail(u"RGBカラーを輝度を最大にしたRGB値に変換するためのボリュームテクスチャの作成に失敗しました");
  }
  // The view keeps its texture. Its message, unlike the others, ends no line.
  if (SUCCEEDED(device->CreateShaderResourceView(texture.Get(), nullptr, view.Out()))) return true;
  AddLogTextU16(
      u"RGBカラーを輝度を最大にしたRGB値に変換する為のボリュームテクスチャ用シェーダーリソースビューの作成に失敗しまし"
      u"た");
  return false;
}

}  // namespace

void BindShadowMaps(Renderer& renderer) {
  // The slot advances for an empty entry too, so a map's slot depends only on its place in the
  // list. Null replaces whatever texture the slot held before.
  for (int slot = kFirstShadowMapSlot; const int handle : GetDrawState().shadowMaps) {
    const ShadowMapRecord* const map = GetShadowMapHandleObject(handle);
    const TextureObject* const object = map ? ObjectOf(*map) : nullptr;
    renderer.state.SetTexture(slot, object ? object->texture.View() : nullptr);
    renderer.state.SetSampler(slot++, {D3D11_FILTER_MIN_MAG_MIP_LINEAR});
  }
}

void CreateMaxBrightnessVolume(Renderer& renderer) { CreateVolume(renderer.device, renderer.maxBrightnessVolume); }

}  // namespace varur::d3d11
