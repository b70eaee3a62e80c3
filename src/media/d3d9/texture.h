// Textures and surfaces on the device, for every use that the back end has for one.
#pragma once

#include <optional>
#include <vector>

#include "media/base/tracked.h"
#include "media/d3d9/device.h"
#include "media/graphics/texture_format.h"

namespace varur::d3d9 {

using Surface = ComPtr<IDirect3DSurface9>;

struct TextureShape {
  Size size;
  D3DFORMAT format = D3DFMT_UNKNOWN;
  DWORD usage = 0;
  D3DPOOL pool = D3DPOOL_DEFAULT;
  int levels = 1;
  int faces = 1;  // or kCubeFaceCount
};

// What to log when the texture or one of its surfaces is refused. Each is formatted with the format, width and height.
struct TextureFailures {
  const char16_t* texture = u"";
  const char16_t* surface = u"";
};

// Either has all of its objects or none.
class Texture {
 public:
  // A render target starts out clear.
  static std::optional<Texture> Create(const Device& device, const TextureShape& shape,
                                       const TextureFailures& failures);

  explicit operator bool() const { return texture_ != nullptr; }
  const TextureShape& Shape() const { return shape_; }
  bool IsDrawable() const { return shape_.usage == D3DUSAGE_RENDERTARGET; }
  IDirect3DBaseTexture9* Get() const { return texture_.Get(); }
  IDirect3DSurface9* SurfaceOf(int face = 0, int level = 0) const {
    return surfaces_.at(face * shape_.levels + level).Get();
  }

 private:
  bool CreateFlat(const Device& device, const TextureFailures& failures);
  bool CreateCube(const Device& device);

  TextureShape shape_;
  ComPtr<IDirect3DBaseTexture9> texture_;
  TrackedVector<Surface> surfaces_{TrackedAllocator<Surface>()};
};

// Both are null if the device refuses.
Surface CreateRenderTarget(const Device& device, Size size, D3DFORMAT format, Multisampling samples = {});
Surface CreateDepthSurface(const Device& device, Size size, D3DFORMAT format, Multisampling samples = {});

Size SizeOf(IDirect3DSurface9& surface);
D3DFORMAT FormatOf(IDirect3DSurface9& surface);
Size RoundUpToPowersOfTwo(Size size);

// Between surfaces of the device's own memory, texel for texel unless the sizes differ.
HRESULT CopySurfaceRect(const Device& device, IDirect3DSurface9* source, const Rect& from, IDirect3DSurface9* target,
                        const Rect& to, D3DTEXTUREFILTERTYPE filter = D3DTEXF_NONE);

// A surface's pixels, for as long as it lives.
class SurfaceLock {
 public:
  // Nothing stands for the whole surface.
  SurfaceLock(IDirect3DSurface9* surface, std::optional<Rect> area, DWORD flags);
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock();

  explicit operator bool() const { return surface_ != nullptr; }
  int Pitch() const { return locked_.Pitch; }
  std::byte* Row(int y) const { return static_cast<std::byte*>(locked_.pBits) + std::ptrdiff_t{y} * Pitch(); }

 private:
  Surface surface_;
  D3DLOCKED_RECT locked_{};
};

}  // namespace varur::d3d9
