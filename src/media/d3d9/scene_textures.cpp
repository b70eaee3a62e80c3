/*
 * Gives 3D drawing two kinds of texture: the draw state's shadow maps, bound to consecutive
 * stages, and a lookup volume indexed by colour. The volume's texels are computed on the CPU in a
 * system-memory copy and uploaded from there. The renderer receives the volume after the last step
 * has succeeded, so a failure leaves its member as it was.
 */
#include "media/d3d9/scene_textures.h"

#include "media/d3d9/handle_objects.h"
#include "media/graphics/device_log.h"
#include "media/graphics/max_brightness.h"

namespace varur::d3d9 {
namespace {

constexpr DWORD kFirstShadowMapStage = 8;
constexpr int kSide = kMaxBrightnessVolumeSide;

using Volume = ComPtr<IDirect3DVolumeTexture9>;

bool FillVolume(IDirect3DVolumeTexture9& volume) {
  D3DLOCKED_BOX box{};
  if (FAILED(volume.LockBox(0, &box, nullptr, 0))) return false;
  for (int blue = 0; blue < kSide; ++blue) {
    for (int green = 0; green < kSide; ++green) {
      // Both pitches are in bytes and may exceed the texels' own size, so the address is added up
      // in bytes before the cast.
      auto* const row =
          reinterpret_cast<ColorU8*>(static_cast<std::byte*>(box.pBits) + blue * box.SlicePitch + green * box.RowPitch);
      for (int red = 0; red < kSide; ++red) row[red] = MaxBrightnessTexel(red, green, blue);
    }
  }
  volume.UnlockBox(0);
  return true;
}

bool CreateVolume(const Device& device, Volume& result) {
  constexpr const char16_t* kFailure = u"RGBカラーを輝度を最大にしたRGB値に変換するための%sに失敗しました";
  const auto create = [&](D3DPOOL pool, Volume& volume) {
    return SUCCEEDED(device->CreateVolumeTexture(kSide, kSide, kSide, 1, 0, D3DFMT_X8R8G8B8, pool, &volume, nullptr));
  };
  Volume volume;
  Volume inMemory;
  if (!create(D3DPOOL_DEFAULT, volume)) return Fail(kFailure, u"ボリュームテクスチャの作成");
  // A default-pool volume made without dynamic usage cannot be locked, and UpdateTexture wants
  // exactly this pair of pools.
  if (!create(D3DPOOL_SYSTEMMEM, inMemory)) return Fail(kFailure, u"転送元用ボリュームテクスチャの作成");
  if (!FillVolume(*inMemory.Get())) return Fail(kFailure, u"転送元用ボリュームテクスチャのロック");
  if (FAILED(device->UpdateTexture(inMemory.Get(), volume.Get()))) return false;
  result = volume;
  return true;
}

}  // namespace

void BindShadowMaps(Renderer& renderer) {
  // The list's order decides the stage: its third map goes to stage 10.
  for (DWORD stage = kFirstShadowMapStage; const int handle : GetDrawState().shadowMaps) {
    renderer.state.SetTexture(stage, TextureToSample(ObjectOfHandle(handle)));
    renderer.state.SetSampler(stage++, Sampler::For(Interpolation::kBilinear));
  }
}

void CreateMaxBrightnessVolume(Renderer& renderer) { CreateVolume(renderer.device, renderer.maxBrightnessVolume); }

}  // namespace varur::d3d9
