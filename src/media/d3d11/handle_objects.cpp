/*
 * Makes, renews, fills and destroys the device objects behind graphs, shadow maps, shaders and
 * buffers. Creation goes through RunOnMainThread, and an object is first built aside and handed to
 * its record only when complete, so a failure leaves no half-made object there. Before a texture
 * is destroyed or its depth buffer replaced, waiting draws are flushed and the surfaces unbound.
 * Later writes go directly to the context through UpdateSubresource.
 */
#include "media/d3d11/handle_objects.h"

#include "media/base/async_load.h"
#include "media/graphics/device_log.h"

namespace varur::d3d11 {
namespace {

// The messages for one sort of owner, so that CreateTextureObject can serve graphs and shadow maps
// alike.
struct ObjectFailures {
  const char16_t* format;
  TextureFailures color;
  TextureFailures depth;
};

constexpr ObjectFailures kGraphFailures{
    u"指定のフォーマットで作成できるテクスチャフォーマットがありませんでした",
    {u"テクスチャの作成に失敗しました",
     u"テクスチャ用シェーダーリソースビューの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d ",
     u"テクスチャ用レンダーターゲットビューの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d "},
    {.texture = u"書き込み専用マルチサンプル深度テクスチャの作成に失敗しました",
     .targetView = u"深度バッファ用深度ステンシルビューの作成に失敗しました"}};

constexpr ObjectFailures kShadowMapFailures{
    u"シャドウマップデータ用のフォーマットで作成できるテクスチャフォーマットがありませんでした",
    {u"シャドウマップ用テクスチャの作成に失敗しました",
     u"シャドウマップ用シェーダーリソースビューの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d ",
     u"シャドウマップ用レンダーターゲットビューの作成に失敗しました  Format:%d  SizeX:%d  SizeY:%d "},
    {.texture = u"シャドウマップ用深度バッファテクスチャの作成に失敗しました",
     .targetView = u"シャドウマップ用深度ステンシルビューの作成に失敗しました"}};

std::optional<DepthBuffer> CreateDepth(Renderer& renderer, const TextureShape& shape, DepthFormat format, bool readable,
                                       const TextureFailures& failures) {
  return DepthBuffer::Create(*renderer.device.Get(), shape.size, shape.levels, renderer.formats.For(format), readable,
                             failures);
}

// `object` is set only when all of it could be made. Shaders may read a graph's depth, but not a shadow map's.
bool CreateTextureObject(Renderer& renderer, std::unique_ptr<DeviceObject>& object, const TextureShape& shape,
                         std::optional<DepthFormat> depthFormat, bool readableDepth, const ObjectFailures& failures) {
  // The format table answers DXGI_FORMAT_UNKNOWN where the device has nothing suitable, so this is
  // told before the device is asked to create anything.
  if (shape.format == DXGI_FORMAT_UNKNOWN) return Fail(failures.format);
  return RunOnMainThread([&] {
    std::optional<Texture> texture = Texture::Create(*renderer.device.Get(), shape, failures.color);
    if (!texture) return false;
    // An empty DepthBuffer means that none was wanted and counts as success; only nullopt is a
    // failure, and then the new texture is released on return.
    std::optional<DepthBuffer> depth =
        depthFormat ? CreateDepth(renderer, shape, *depthFormat, readableDepth, failures.depth) : DepthBuffer();
    if (depth) object.reset(new TextureObject(renderer, std::move(*texture), std::move(*depth)));
    return depth.has_value();
  });
}

// A piece that has its texture keeps it, but gets a new depth buffer, and both start out cleared again.
bool RenewDrawablePiece(Renderer& renderer, TextureObject& object, std::optional<DepthFormat> depthFormat) {
  return RunOnMainThread([&] {
    // Waiting draws may still use the old depth buffer, so they go out, and the surfaces are
    // unbound, before it is released.
    FlushDrawBatch();
    renderer.state.UnbindSurfaces();
    object.depth = {};
    bool made = true;
    if (depthFormat) {
      std::optional<DepthBuffer> depth =
          CreateDepth(renderer, object.texture.Shape(), *depthFormat, true, kGraphFailures.depth);
      made = depth.has_value();
      if (depth) object.depth = std::move(*depth);
    }
    // Runs even if the new depth buffer could not be made; the piece then has its cleared texture
    // and no depth buffer.
    object.texture.ClearTargets(renderer.Context());
    return made;
  });
}

// Fills only the member that matches the record's kind. A kind outside the enum gives false
// without a message.
bool CreateShaderOfKind(const Device& device, const ShaderRecord& shader, ShaderObject& object) {
  const std::byte* const code = shader.code.data();
  const std::size_t size = shader.code.size();
  switch (shader.kind) {
    case ShaderKind::kVertex:
      return SUCCEEDED(device->CreateVertexShader(code, size, nullptr, object.vertex.Out())) ||
             Fail(u"頂点シェーダーの作成に失敗しました");
    case ShaderKind::kPixel:
      return SUCCEEDED(device->CreatePixelShader(code, size, nullptr, object.pixel.Out())) ||
             Fail(u"ピクセルシェーダーの作成に失敗しました");
    case ShaderKind::kGeometry:
      return SUCCEEDED(device->CreateGeometryShader(code, size, nullptr, object.geometry.Out())) ||
             Fail(u"ジオメトリシェーダーの作成に失敗しました");
  }
  return false;
}

}  // namespace

// Runs before the members are released, so waiting draws go out and the bindings end while the
// texture still exists.
TextureObject::~TextureObject() {
  FlushDrawBatch();
  renderer.state.UnbindSurfaces();
}

bool TextureObject::Write(const TexelRows& rows) {
  const D3D11_BOX box = AsBox(rows.area);
  renderer.Context().UpdateSubresource(texture.Get(), texture.Shape().Subresource(rows.face, rows.level), &box,
                                       rows.bytes, rows.pitch, 0);
  // UpdateSubresource reports no result, so there is no failure to pass on.
  return true;
}

bool TextureObject::RepeatsEdgeColumn() const {
  // Formats without a pixel layout, such as blocks, give null here and so false.
  const ColorFormat* const format = PixelFormat();
  return format && (format->bytesPerPixel == 2 || format->bytesPerPixel == 4);
}

const Texture* TextureOf(const Renderer& renderer, const DeviceSurface& surface) {
  if (!surface.graph) return &renderer.screen;
  // The piece is followed whenever the graph is set, so the two must be set together.
  const TextureObject* const object = ObjectOf(*surface.piece);
  return object ? &object->texture : nullptr;
}

bool CreateGraphTextures(Renderer& renderer, GraphOriginalImage& image) {
  const TextureFormatDesc& desc = image.desc;
  // Only a drawable image gets a depth buffer; for others the request is ignored.
  const auto depth = desc.drawable && image.depthBuffer ? std::optional(image.depthFormat) : std::nullopt;
  for (TexturePiece& piece : image.pieces) {
    const TextureShape shape{piece.textureSize, renderer.formats.For(image.format), desc.drawable, desc.mipLevelCount,
                             image.SurfaceCount()};
    // A piece that has its texture is not made again. A drawable one is renewed and loses its
    // contents; the rest are left alone.
    if (piece.texture) {
      if (desc.drawable && !RenewDrawablePiece(renderer, static_cast<TextureObject&>(*piece.texture), depth)) {
        return false;
      }
      continue;
    }
    if (!CreateTextureObject(renderer, piece.texture, shape, depth, true, kGraphFailures)) {
      // The image may now be destroyed on a loading thread, where its textures must not be.
      RunOnMainThread([&] {
        for (TexturePiece& made : image.pieces) made.texture.reset();
      });
      return false;
    }
  }
  return true;
}

bool CreateShadowMapTextures(Renderer& renderer, ShadowMapRecord& map) {
  // Must come first, since the map's formats are read just below.
  map.ChooseFormats();
  // A map that already has its object counts as done, and its contents stay.
  return map.object || CreateTextureObject(renderer, map.object, {map.size, renderer.formats.For(map.format), true},
                                           map.depthFormat, false, kShadowMapFailures);
}

bool CreateShaderObject(Renderer& renderer, ShaderRecord& shader) {
  return RunOnMainThread([&] {
    auto object = std::unique_ptr<ShaderObject>(new ShaderObject);
    if (!CreateShaderOfKind(renderer.device, shader, *object)) return false;
    shader.object = std::move(object);
    return true;
  });
}

bool CreateBufferObject(Renderer& renderer, BufferRecord& buffer) {
  // Whatever is not an index buffer by its handle is made as a vertex buffer.
  const bool indices = HandleTypeOf(buffer.Handle()) == HandleType::kIndexBuffer;
  // The size is that of the record's own data in bytes, but the buffer is created without
  // contents; UpdateBufferRange sends them.
  const D3D11_BUFFER_DESC desc{static_cast<UINT>(buffer.data.size()), D3D11_USAGE_DEFAULT,
                               static_cast<UINT>(indices ? D3D11_BIND_INDEX_BUFFER : D3D11_BIND_VERTEX_BUFFER)};
  return RunOnMainThread([&] {
    auto object = std::unique_ptr<BufferObject>(new BufferObject);
    if (FAILED(renderer.device->CreateBuffer(&desc, nullptr, object->buffer.Out()))) {
      return Fail(indices ? u"インデックスバッファハンドル用のインデックスバッファの作成に失敗しました"
                          : u"頂点バッファハンドル用の頂点バッファの作成に失敗しました");
    }
    buffer.object = std::move(object);
    return true;
  });
}

// Sends elements from the record's own copy, which must already hold the new values. The range
// must lie inside the buffer, as it is not checked here.
bool UpdateBufferRange(Renderer& renderer, const BufferRecord& buffer, int first, int count) {
  const BufferObject* const object = ObjectOf(buffer);
  if (!object) return false;
  // For a buffer the box counts bytes along x. With elements of 32 bytes, first 10 and count 5
  // give bytes 320 up to 480, and the source starts at the same offset, 320.
  const D3D11_BOX box = AsBox({first * buffer.elementSize, 0, (first + count) * buffer.elementSize, 1});
  renderer.Context().UpdateSubresource(object->buffer.Get(), 0, &box, buffer.data.data() + box.left, 0, 0);
  return true;
}

}  // namespace varur::d3d11
