/*
 * Creates textures and free-standing surfaces on the device, and measures, copies and locks
 * surfaces. A texture takes the flat or the cube path, which makes the device object and collects
 * the surface of each level; render targets are then cleared. The surfaces lie face by face, and
 * level by level within a face, which is the order that SurfaceOf counts on.
 */
#include "media/d3d9/texture.h"

#include <bit>

#include "media/graphics/device_log.h"
#include "media/window/win/hwnd.h"

namespace varur::d3d9 {
namespace {

D3DSURFACE_DESC Describe(IDirect3DSurface9& surface) {
  D3DSURFACE_DESC desc{};
  surface.GetDesc(&desc);
  return desc;
}

}  // namespace

std::optional<Texture> Texture::Create(const Device& device, const TextureShape& shape,
                                       const TextureFailures& failures) {
  Texture made;
  made.shape_ = shape;
  if (!(shape.faces == 1 ? made.CreateFlat(device, failures) : made.CreateCube(device))) return std::nullopt;
  if (made.IsDrawable()) {
    // A new render target has no defined contents, so each level of each face is filled with 0,
    // transparent black.
    for (const Surface& surface : made.surfaces_) device->ColorFill(surface.Get(), nullptr, 0);
  }
  return made;
}

bool Texture::CreateFlat(const Device& device, const TextureFailures& failures) {
  const auto& [size, format, usage, pool, levels, faces] = shape_;
  ComPtr<IDirect3DTexture9> texture;
  if (FAILED(device->CreateTexture(size.width, size.height, levels, usage, format, pool, &texture, nullptr))) {
    return Fail(failures.texture, format, size.width, size.height);
  }
  for (int level = 0; level < levels; ++level) {
    if (FAILED(texture->GetSurfaceLevel(level, &surfaces_.emplace_back()))) return Fail(failures.surface);
  }
  // Set last, once each level has given its surface, so that a texture that tests true is
  // complete.
  texture_ = texture.Get();
  return true;
}

bool Texture::CreateCube(const Device& device) {
  const auto& [size, format, usage, pool, levels, faces] = shape_;
  ComPtr<IDirect3DCubeTexture9> texture;
  // The faces of a cube are square, so the width alone gives their size.
  if (FAILED(device->CreateCubeTexture(size.width, levels, usage, format, pool, &texture, nullptr))) {
    return Fail(u"キューブマップテクスチャの作成に失敗しました");
  }
  for (int index = 0; index < faces * levels; ++index) {
    // With 3 levels, index 7 is level 1 of face 2, and SurfaceOf(2, 1) finds it again at 2 * 3 +
    // 1.
    const auto face = static_cast<D3DCUBEMAP_FACES>(index / levels);
    if (FAILED(texture->GetCubeMapSurface(face, index % levels, &surfaces_.emplace_back()))) {
      return Fail(u"キューブテクスチャのサーフェスアドレスの取得に失敗しました");
    }
  }
  texture_ = texture.Get();
  return true;
}

Surface CreateRenderTarget(const Device& device, Size size, D3DFORMAT format, Multisampling samples) {
  Surface surface;
  // The result is not looked at: after a refusal the surface is still null, which is what tells
  // the caller. FALSE asks for a target that cannot be locked.
  device->CreateRenderTarget(size.width, size.height, format, samples.type, samples.quality, FALSE, &surface, nullptr);
  return surface;
}

Surface CreateDepthSurface(const Device& device, Size size, D3DFORMAT format, Multisampling samples) {
  Surface surface;
  device->CreateDepthStencilSurface(size.width, size.height, format, samples.type, samples.quality, FALSE, &surface,
                                    nullptr);
  return surface;
}

Size SizeOf(IDirect3DSurface9& surface) {
  const D3DSURFACE_DESC desc = Describe(surface);
  return {static_cast<int>(desc.Width), static_cast<int>(desc.Height)};
}

D3DFORMAT FormatOf(IDirect3DSurface9& surface) { return Describe(surface).Format; }

Size RoundUpToPowersOfTwo(Size size) {
  // 100 becomes 128, 128 stays as it is, and 0 becomes 1.
  const auto roundUp = [](int side) { return static_cast<int>(std::bit_ceil(static_cast<unsigned>(side))); };
  return {roundUp(size.width), roundUp(size.height)};
}

HRESULT CopySurfaceRect(const Device& device, IDirect3DSurface9* source, const Rect& from, IDirect3DSurface9* target,
                        const Rect& to, D3DTEXTUREFILTERTYPE filter) {
  const RECT sourceArea = ToWindows(from);
  const RECT targetArea = ToWindows(to);
  return device->StretchRect(source, &sourceArea, target, &targetArea, filter);
}

SurfaceLock::SurfaceLock(IDirect3DSurface9* surface, std::optional<Rect> area, DWORD flags) {
  const RECT rect = ToWindows(area.value_or(Rect{}));
  // Only a lock that succeeded is remembered, so the destructor does not unlock what was not
  // locked here.
  if (SUCCEEDED(surface->LockRect(&locked_, area ? &rect : nullptr, flags))) surface_ = surface;
}

SurfaceLock::~SurfaceLock() {
  if (surface_) surface_->UnlockRect();
}

}  // namespace varur::d3d9
