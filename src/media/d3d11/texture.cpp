/*
 * Makes Direct3D 11 textures and depth buffers together with their views, and hands out single
 * levels of them to draw into. A TextureShape drives the work: the Describe functions turn it into
 * the API's structures, Texture::Create builds from one, and FromBackBuffer derives one from a
 * buffer that the swap chain already has. Both then pass through CreateViews. Each factory fills a
 * local object and returns it only at the end, so a failure that stops it yields nullopt and drops
 * what was made so far.
 */
#include "media/d3d11/texture.h"

#include "media/base/win/com_ptr.h"
#include "media/d3d11/multisample.h"
#include "media/graphics/device_log.h"

namespace varur::d3d11 {
namespace {

// Passes on Fail's result, so that CreateViews can report and give up in one statement.
bool Refused(const char16_t* failure, const TextureShape& shape) {
  return Fail(failure, shape.format, shape.size.width, shape.size.height);
}

// The view spans every level from 0 up. With more than one face it is a cube view, which shaders
// sample by direction.
D3D11_SHADER_RESOURCE_VIEW_DESC DescribeShaderView(const TextureShape& shape) {
  const auto levels = static_cast<UINT>(shape.levels);
  if (shape.faces == 1) {
    return {.Format = shape.format, .ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D, .Texture2D = {0, levels}};
  }
  return {.Format = shape.format, .ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE, .TextureCube = {0, levels}};
}

// Direct3D 11 has no cube dimension for render targets, so a cube is drawn into as an array, of
// which the view takes the one slice that is the face.
D3D11_RENDER_TARGET_VIEW_DESC DescribeTargetView(const TextureShape& shape, UINT face, UINT level) {
  if (shape.faces == 1) {
    return {.Format = shape.format, .ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D, .Texture2D = {level}};
  }
  return {
      .Format = shape.format, .ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY, .Texture2DArray = {level, face, 1}};
}

// GetImmediateContext adds a reference, which the ComPtr gives back. A temporary result lasts
// until the end of the caller's statement, long enough for one call on it.
ComPtr<ID3D11DeviceContext> ContextOf(ID3D11Device& device) {
  ComPtr<ID3D11DeviceContext> context;
  device.GetImmediateContext(&context);
  return context;
}

}  // namespace

// A cube is an array of faces with the TEXTURECUBE flag; without the flag the cube view of
// DescribeShaderView would be refused.
D3D11_TEXTURE2D_DESC DescribeTexture(const TextureShape& shape, UINT bindFlags) {
  return {.Width = static_cast<UINT>(shape.size.width),
          .Height = static_cast<UINT>(shape.size.height),
          .MipLevels = static_cast<UINT>(shape.levels),
          .ArraySize = static_cast<UINT>(shape.faces),
          .Format = shape.format,
          .SampleDesc = shape.samples,
          .Usage = D3D11_USAGE_DEFAULT,
          .BindFlags = bindFlags,
          .MiscFlags = shape.faces == 1 ? 0 : UINT{D3D11_RESOURCE_MISC_TEXTURECUBE}};
}

std::optional<Texture> Texture::Create(ID3D11Device& device, const TextureShape& shape,
                                       const TextureFailures& failures) {
  Texture made;
  made.shape_ = shape;
  DXGI_SAMPLE_DESC& samples = made.shape_.samples;
  if (!AdjustMultisample(device, shape.format, samples.Count, samples.Quality, false)) return std::nullopt;
  const auto desc =
      DescribeTexture(shape, D3D11_BIND_SHADER_RESOURCE | (shape.drawable ? D3D11_BIND_RENDER_TARGET : 0));
  if (FAILED(device.CreateTexture2D(&desc, nullptr, made.texture_.Out()))) {
    Refused(failures.texture, shape);
    return std::nullopt;
  }
  if (!made.CreateViews(device, failures)) return std::nullopt;

  // The texture was made without initial data, so its contents are undefined until this. Without
  // target views, that is if the shape is not drawable, nothing is cleared.
  made.ClearTargets(*ContextOf(device).Get());
  return made;
}

void Texture::ClearTargets(ID3D11DeviceContext& context) const {
  constexpr float kClear[4] = {};
  for (const auto& view : targetViews_) context.ClearRenderTargetView(view.Get(), kClear);
}

std::optional<Texture> Texture::FromBackBuffer(ID3D11Device& device, IDXGISwapChain& swapChain) {
  Texture made;
  if (FAILED(swapChain.GetBuffer(0, __uuidof(ID3D11Texture2D), made.texture_.Out()))) {
    Fail(u"スワップチェインのバッファの ID3D11Texture2D の取得に失敗しました");
    return std::nullopt;
  }
  D3D11_TEXTURE2D_DESC desc{};
  made.texture_->GetDesc(&desc);
  // Levels, faces and samples keep their defaults of one, which makes CreateViews produce a plain
  // 2D view and a single target view.
  made.shape_ = {{static_cast<int>(desc.Width), static_cast<int>(desc.Height)}, desc.Format, true};
  if (!made.CreateViews(device, {u"", u"スワップチェインのバッファの ID3D11ShaderResourceView の作成に失敗しました",
                                 u"スワップチェインのバッファの ID3D11RenderTargetView の作成に失敗しました"})) {
    return std::nullopt;
  }
  return made;
}

bool Texture::CreateViews(ID3D11Device& device, const TextureFailures& failures) {
  const auto viewDesc = DescribeShaderView(shape_);
  if (FAILED(device.CreateShaderResourceView(Get(), &viewDesc, view_.Out())))
    return Refused(failures.shaderView, shape_);

  targetViews_.resize(shape_.drawable ? shape_.faces * shape_.levels : 0);
  // The views are stored in the order of TextureShape::Subresource, by which AsTarget finds them.
  // With 3 levels, index 4 is face 1, level 1, and Subresource(1, 1) is 1 * 3 + 1 = 4 again.
  for (int index = 0; auto& view : targetViews_) {
    const auto desc = DescribeTargetView(shape_, index / shape_.levels, index % shape_.levels);
    if (FAILED(device.CreateRenderTargetView(Get(), &desc, view.Out()))) return Refused(failures.targetView, shape_);
    ++index;
  }
  return true;
}

Target Texture::AsTarget(int face, int level) const {
  // Face and level are not checked against the shape; only a texture without target views is
  // caught here.
  if (targetViews_.empty()) return {};
  return {targetViews_[shape_.Subresource(face, level)].Get(), ComputeMipLevelSize(shape_.size, level)};
}

std::optional<DepthBuffer> DepthBuffer::Create(ID3D11Device& device, Size size, int levels, const DepthFormats& formats,
                                               bool readable, const TextureFailures& failures,
                                               DXGI_SAMPLE_DESC samples) {
  DepthBuffer made;
  made.size_ = size;
  const TextureShape shape{.size = size, .format = formats.texture, .levels = levels, .samples = samples};
  const auto create = [&](UINT bindFlags) {
    const auto desc = DescribeTexture(shape, D3D11_BIND_DEPTH_STENCIL | bindFlags);
    return SUCCEEDED(device.CreateTexture2D(&desc, nullptr, made.texture_.Out()));
  };
  // A device that refuses a readable depth texture gets a second chance below with the depth
  // binding alone. View() then stays null, and the buffer still counts as made.
  if (readable && formats.texture != DXGI_FORMAT_D16_UNORM && create(D3D11_BIND_SHADER_RESOURCE)) {
    const auto desc = DescribeShaderView({.format = formats.shaderView, .levels = levels});
    // The result is not checked: depth drawing works without this view.
    device.CreateShaderResourceView(made.texture_.Get(), &desc, made.view_.Out());
  } else if (!create(0)) {
    Refused(failures.texture, shape);
    return std::nullopt;
  }

  made.depthViews_.resize(levels);
  for (UINT level = 0; auto& view : made.depthViews_) {
    const D3D11_DEPTH_STENCIL_VIEW_DESC desc{
        .Format = formats.depthView, .ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D, .Texture2D = {level++}};
    if (FAILED(device.CreateDepthStencilView(made.texture_.Get(), &desc, view.Out()))) {
      Refused(failures.targetView, shape);
      return std::nullopt;
    }
    // New depth textures have undefined contents too. Only depth is cleared, not stencil.
    ContextOf(device)->ClearDepthStencilView(view.Get(), D3D11_CLEAR_DEPTH, 1, 0);
  }
  return made;
}

DepthTarget DepthBuffer::AsTarget(int level) const {
  if (depthViews_.empty()) return {};
  return {depthViews_[level].Get(), ComputeMipLevelSize(size_, level)};
}

}  // namespace varur::d3d11
