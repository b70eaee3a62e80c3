// A texture with its views, for every use that the back end has for one.
#pragma once

#include <d3d11.h>

#include <optional>
#include <vector>

#include "media/base/tracked.h"
#include "media/d3d11/formats.h"
#include "media/graphics/win/counted_ptr.h"

namespace varur::d3d11 {

struct TextureShape {
  int Subresource(int face, int level) const { return face * levels + level; }

  Size size;
  DXGI_FORMAT format = kScreenFormat;
  bool drawable = false;
  int levels = 1;
  int faces = 1;  // or kCubeFaceCount
  // As asked for; the texture gets as many as the device can draw.
  DXGI_SAMPLE_DESC samples{1, 0};
};

// What to log when the texture or one of its views is refused. Each is formatted with the format, width and height.
struct TextureFailures {
  const char16_t* texture = u"";
  const char16_t* shaderView = u"";
  const char16_t* targetView = u"";
};

// One level of one face, to draw into.
struct Target {
  ID3D11RenderTargetView* view = nullptr;
  Size size;

  friend bool operator==(const Target&, const Target&) = default;
};

// Either has all of its objects or none.
class Texture {
 public:
  static std::optional<Texture> Create(ID3D11Device& device, const TextureShape& shape,
                                       const TextureFailures& failures);
  static std::optional<Texture> FromBackBuffer(ID3D11Device& device, IDXGISwapChain& swapChain);

  explicit operator bool() const { return static_cast<bool>(texture_); }
  const TextureShape& Shape() const { return shape_; }
  Rect Bounds() const { return Rect::At({}, shape_.size); }
  ID3D11Texture2D* Get() const { return texture_.Get(); }
  ID3D11ShaderResourceView* View() const { return view_.Get(); }
  // Without a view unless the texture is drawable.
  Target AsTarget(int face = 0, int level = 0) const;
  // Every face and level of a drawable texture, to clear black.
  void ClearTargets(ID3D11DeviceContext& context) const;

 private:
  bool CreateViews(ID3D11Device& device, const TextureFailures& failures);

  TextureShape shape_;
  CountedPtr<ID3D11Texture2D> texture_;
  CountedPtr<ID3D11ShaderResourceView> view_;
  TrackedVector<CountedPtr<ID3D11RenderTargetView>> targetViews_{TrackedAllocator<char>()};  // by subresource
};

struct DepthTarget {
  ID3D11DepthStencilView* view = nullptr;
  Size size;

  friend bool operator==(const DepthTarget&, const DepthTarget&) = default;
};

class DepthBuffer {
 public:
  // Cleared to the far plane. With `readable`, shaders can read it if its format has more than 16 bits and the device
  // allows it. `samples` must be what the device can draw.
  static std::optional<DepthBuffer> Create(ID3D11Device& device, Size size, int levels, const DepthFormats& formats,
                                           bool readable, const TextureFailures& failures,
                                           DXGI_SAMPLE_DESC samples = {1, 0});

  explicit operator bool() const { return static_cast<bool>(texture_); }
  ID3D11ShaderResourceView* View() const { return view_.Get(); }
  DepthTarget AsTarget(int level = 0) const;

 private:
  Size size_;
  CountedPtr<ID3D11Texture2D> texture_;
  CountedPtr<ID3D11ShaderResourceView> view_;
  TrackedVector<CountedPtr<ID3D11DepthStencilView>> depthViews_{TrackedAllocator<char>()};  // by level
};

D3D11_TEXTURE2D_DESC DescribeTexture(const TextureShape& shape, UINT bindFlags);

inline D3D11_BOX AsBox(const Rect& r) {
  return {static_cast<UINT>(r.left),  static_cast<UINT>(r.top),    0,
          static_cast<UINT>(r.right), static_cast<UINT>(r.bottom), 1};
}

}  // namespace varur::d3d11
