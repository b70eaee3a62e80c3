/*
 * Makes the Direct3D 9 objects behind graphs, shadow maps, shaders and buffers, and copies texels
 * and bytes into them. The Create functions do their device work on the main thread and give a
 * record its object only once that is complete. TextureObject::Write locks a managed texture
 * directly and sends rows for any other through a work surface. A multisampled texture lives
 * twice: ForDrawing hands out the multisampled surface and marks it unresolved, and ForReading
 * copies it into the texture before that is sampled. Buffers are created unfilled, and
 * WriteBufferRange brings the record's data over.
 */
#include "media/d3d9/handle_objects.h"

#include <algorithm>

#include "media/base/async_load.h"
#include "media/graphics/device_log.h"
#include "media/graphics/texture_layout.h"
#include "media/window/win/hwnd.h"

namespace varur::d3d9 {
namespace {

// The messages of CreateTextureObject that differ between graphs and shadow maps. The multisampled
// surface has one message for both.
struct ObjectFailures {
  const char16_t* format;
  TextureFailures texture;
  const char16_t* depth;
};

constexpr ObjectFailures kGraphFailures{
    u"指定のフォーマットで作成できるテクスチャフォーマットがありませんでした",
    {u"テクスチャの作成に失敗しました", u"テクスチャのサーフェスアドレスの取得に失敗しました"},
    u"書き込み専用マルチサンプル深度サーフェスの作成に失敗しました"};

constexpr ObjectFailures kShadowMapFailures{
    u"シャドウマップデータ用のフォーマットで作成できるテクスチャフォーマットがありませんでした",
    {u"シャドウマップ用テクスチャの作成に失敗しました",
     u"シャドウマップ用テクスチャのサーフェスアドレスの取得に失敗しました"},
    u"シャドウマップ用深度サーフェスの作成に失敗しました"};

// What CreateTextureObject is to make. `samples` is only a request, which the device adjusts to
// the format.
struct ObjectShape {
  TextureShape texture;
  DepthFormat depthFormat = DepthFormat::k16;
  bool depthBuffer = false;
  Multisampling samples;
};

// Position and normal of 12 bytes each, two colours of 4 and two pairs of texture coordinates of
// 8: 48 bytes a vertex.
constexpr DWORD kLitVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;

// `object` is set only when all of it could be made.
bool CreateTextureObject(Renderer& renderer, std::unique_ptr<DeviceObject>& object, const ObjectShape& shape,
                         const ObjectFailures& failures) {
  const Device& device = renderer.device;
  const Size size = shape.texture.size;
  const D3DFORMAT format = shape.texture.format;
  if (format == D3DFMT_UNKNOWN) return Fail(failures.format);

  Surface multisampled;
  // If this comes back as no multisampling, no second surface is made and drawing goes straight
  // into the texture.
  const Multisampling samples = device.AdjustMultisampling(format, shape.samples);
  if (samples.type != D3DMULTISAMPLE_NONE) {
    multisampled = CreateRenderTarget(device, size, format, samples);
    if (!multisampled) return Fail(u"書き込み専用サーフェスの作成に失敗しました");
    // A new render target has undefined contents, which the first resolve would otherwise carry
    // into the texture.
    device->ColorFill(multisampled.Get(), nullptr, 0);
  }
  // The screen's depth buffer is not multisampled, and so cannot be borrowed for a surface that is.
  Surface depth;
  if (shape.depthBuffer || multisampled) {
    // Direct3D 9 needs a depth surface to match the multisampling of the target it is bound with,
    // so both get the adjusted samples.
    depth = CreateDepthSurface(device, size, renderer.formats.For(shape.depthFormat), samples);
    if (!depth) return Fail(failures.depth);
  }
  std::optional<Texture> texture = Texture::Create(device, shape.texture, failures.texture);
  if (texture) object.reset(new TextureObject(renderer, std::move(*texture), multisampled, depth));
  return texture.has_value();
}

ObjectShape ShapeOf(const Renderer& renderer, const GraphOriginalImage& image, const TexturePiece& piece) {
  const TextureFormatDesc& desc = image.desc;
  // An Ex device has no managed pool, so there even a managed image goes into the default pool and
  // is written through work surfaces.
  ObjectShape shape{{.size = piece.textureSize,
                     .format = renderer.formats.For(image),
                     .pool = desc.managed && !renderer.device.IsEx() ? D3DPOOL_MANAGED : D3DPOOL_DEFAULT,
                     .levels = desc.mipLevelCount,
                     .faces = image.SurfaceCount()},
                    image.depthFormat};
  if (desc.drawable) shape.texture.usage = D3DUSAGE_RENDERTARGET;
  // A drawable cube map gets neither samples nor a depth buffer of its own, so ForDrawing gives
  // out its faces themselves.
  if (desc.drawable && !desc.cubeMap) {
    shape.depthBuffer = image.depthBuffer;
    // From 2 to 16 the enum's values are the sample counts, so a clamped count can be cast: 4
    // gives four samples, 20 gives sixteen and -1 gives none.
    shape.samples = {static_cast<D3DMULTISAMPLE_TYPE>(std::clamp<int>(desc.sampleCount, 0, D3DMULTISAMPLE_16_SAMPLES)),
                     static_cast<DWORD>(desc.sampleQuality)};
  }
  return shape;
}

// Blocks fill their level, which may be smaller than they are.
std::optional<Rect> AreaOnSurface(const TexelRows& rows, D3DFORMAT format) {
  return BlockCodeOf(format) == BlockCode::kNone ? std::optional(rows.area) : std::nullopt;
}

// `shape` is that of the texture that the rows are for, which tells the failures apart.
bool CopyRowsInto(IDirect3DSurface9* surface, const TexelRows& rows, const TextureShape& shape) {
  const D3DFORMAT format = shape.format;
  const SurfaceLock lock(surface, AreaOnSurface(rows, format), 0);
  if (!lock) {
    return Fail(shape.levels == 1 ? u"テクスチャのロックに失敗しました"
                : shape.faces > 1 ? u"キューブマップミップマップテクスチャのロックに失敗しました"
                                  : u"ミップマップテクスチャのロックに失敗しました");
  }

  const ColorFormat* const pixels = ColorFormatOfD3DFormat(format);
  // Blocks are counted in rows of blocks, with the area capped at the level rounded up to whole
  // blocks. With blocks of 4 by 4 texels, a level of 2 by 2 counts as 4 by 4: one row, and at 4
  // bits a pixel 4 * 4 * 4 / 8 = 8 bytes.
  const Size level = SizeOf(*surface);
  const int rowCount =
      pixels ? rows.area.Height() : std::min(rows.area.Height(), RoundUpToBlock(level.height)) / kBlockSide;
  const int rowBytes = pixels ? rows.area.Width() * pixels->bytesPerPixel
                              : std::min(rows.area.Width(), RoundUpToBlock(level.width)) * kBlockSide *
                                    BlockFormat(BlockCodeOf(format)).bitsPerPixel / 8;
  for (int y = 0; y < rowCount; ++y) std::copy_n(rows.bytes + std::ptrdiff_t{y} * rows.pitch, rowBytes, lock.Row(y));
  return true;
}

// A whole texture of one level goes over in one update from a work texture.
bool WriteThroughWorkTexture(Renderer& renderer, const Texture& texture, const TexelRows& rows) {
  const TextureShape& shape = texture.Shape();
  const auto work = renderer.workSurfaces.Acquire({shape.size, shape.format, 1});
  if (!work) return Fail(u"画像転送用のシステムメモリテクスチャの作成に失敗しました");
  IDirect3DSurface9* const source = work->levels.front().Get();
  // UpdateTexture takes textures and not surfaces, so the work surface is asked for the texture
  // that it is a level of.
  ComPtr<IDirect3DTexture9> container;
  return CopyRowsInto(source, rows, shape) && SUCCEEDED(source->GetContainer(IID_IDirect3DTexture9, &container)) &&
         SUCCEEDED(renderer.device->UpdateTexture(container.Get(), texture.Get()));
}

// What is in the device's own memory cannot be locked.
bool WriteThroughWorkSurface(Renderer& renderer, const Texture& texture, const TexelRows& rows) {
  const TextureShape& shape = texture.Shape();
  const std::optional<Rect> area = AreaOnSurface(rows, shape.format);
  // For a texture of 256 by 256, rows for all of it pass this test, while rows for its left half
  // go through UpdateSurface below. Blocks have no area and count as whole.
  const bool wholeTexture =
      shape.levels == 1 && shape.faces == 1 && !texture.IsDrawable() && (!area || *area == Rect::At({}, shape.size));
  if (wholeTexture) return WriteThroughWorkTexture(renderer, texture, rows);
  const auto work =
      renderer.workSurfaces.Acquire({shape.size, shape.format, area && shape.levels == 1 ? 0 : shape.levels});
  if (!work) {
    // A drawable texture that holds all of a flat image may still be sent whole.
    if (texture.IsDrawable() && rows.onlyPiece && shape.levels == 1) {
      return WriteThroughWorkTexture(renderer, texture, rows);
    }
    return Fail(shape.levels > 1 ? u"ミップマップテクスチャ用のメモリサーフェスの取得に失敗しました"
                                 : u"画像転送用のシステムメモリテクスチャの作成に失敗しました");
  }
  IDirect3DSurface9* const source = work->levels[rows.level].Get();
  if (!CopyRowsInto(source, rows, shape)) return false;

  // The rows lie in the work surface where they will lie in the texture, so one corner serves
  // both: an area at (16, 8) is read from there and written there.
  const RECT from = ToWindows(rows.area);
  const POINT to{from.left, from.top};
  if (SUCCEEDED(renderer.device->UpdateSurface(source, area ? &from : nullptr, texture.SurfaceOf(rows.face, rows.level),
                                               &to))) {
    return true;
  }
  // Only a drawable texture with `byImage` unset logs here; for the rest the caller gets false
  // without a message.
  return texture.IsDrawable() && !rows.byImage ? Fail(u"描画可能テクスチャへの画像の転送に失敗しました") : false;
}

bool CreateShaderOfKind(const Device& device, const ShaderRecord& shader, ShaderObject& object) {
  const auto* const code = reinterpret_cast<const DWORD*>(shader.code.data());
  // Direct3D is given no length and reads the code up to its end token, so that token must lie
  // within the bytes before either call is made.
  const bool whole = EndsWithinItsBytes(shader.code.Span());
  switch (shader.kind) {
    case ShaderKind::kVertex:
      return (whole && SUCCEEDED(device->CreateVertexShader(code, &object.vertex))) ||
             Fail(u"頂点シェーダーの作成に失敗しました");
    case ShaderKind::kPixel:
      return (whole && SUCCEEDED(device->CreatePixelShader(code, &object.pixel))) ||
             Fail(u"ピクセルシェーダーの作成に失敗しました");
    // Direct3D 9 has no geometry shaders, so these end in the message below.
    case ShaderKind::kGeometry: break;
  }
  return Fail(u"対応していないタイプのシェーダーを作成しようとしました");
}

bool CreateBufferOfKind(const Device& device, const BufferRecord& buffer, BufferObject& object) {
  const auto size = static_cast<UINT>(buffer.data.size());
  // Element kind 0 means indices of 16 bits or the lit vertex above. Any other means indices of 32
  // bits, or vertices without an FVF code.
  const bool firstKind = buffer.elementKind == 0;
  if (HandleTypeOf(buffer.Handle()) == HandleType::kIndexBuffer) {
    return SUCCEEDED(device->CreateIndexBuffer(size, D3DUSAGE_WRITEONLY, firstKind ? D3DFMT_INDEX16 : D3DFMT_INDEX32,
                                               D3DPOOL_DEFAULT, &object.indices, nullptr)) ||
           Fail(u"インデックスバッファの作成に失敗しました");
  }
  return SUCCEEDED(device->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, firstKind ? kLitVertexFormat : 0,
                                              D3DPOOL_DEFAULT, &object.vertices, nullptr)) ||
         Fail(u"頂点バッファの作成に失敗しました");
}

// Fills in a new object and moves it into the record only if `create` succeeds, so a failure
// leaves the record's earlier object alone. A replaced object is destroyed on the main thread too.
template <typename Object>
bool Attach(const Device& device, auto& record, auto create) {
  return RunOnMainThread([&] {
    auto object = std::unique_ptr<Object>(new Object);
    if (!create(device, record, *object)) return false;
    record.object = std::move(object);
    return true;
  });
}

bool WriteBytes(auto& buffer, UINT offset, std::span<const std::byte> bytes) {
  void* locked = nullptr;
  // Without a discard flag, what lies outside the range keeps its contents.
  if (FAILED(buffer->Lock(offset, static_cast<UINT>(bytes.size()), &locked, 0))) return false;
  std::ranges::copy(bytes, static_cast<std::byte*>(locked));
  buffer->Unlock();
  return true;
}

}  // namespace

TextureObject::~TextureObject() {
  // Draws still waiting in the batch may use this texture, so they go out while it exists.
  FlushDrawBatch();
  // The device would otherwise keep the memory for as long as it stays bound.
  renderer_.state.SetStageProgram({});
  if (texture_.IsDrawable()) renderer_.state.SetTargets({{renderer_.Screen()}});
}

// The flag is cleared as it is read, so repeated reads resolve once until ForDrawing is called
// again.
const Texture& TextureObject::ForReading() {
  if (std::exchange(unresolved_, false)) {
    renderer_.state.EndSceneIfBegun();
    renderer_.device->StretchRect(multisampled_.Get(), nullptr, texture_.SurfaceOf(), nullptr, D3DTEXF_NONE);
  }
  return texture_;
}

IDirect3DSurface9* TextureObject::ForDrawing(int face, int level) {
  // The multisampled surface stands for level 0 alone; smaller levels are drawn into directly and
  // need no resolve.
  if (!multisampled_ || level != 0) return texture_.SurfaceOf(face, level);
  unresolved_ = true;
  return multisampled_.Get();
}

bool TextureObject::Write(const TexelRows& rows) {
  const TextureShape& shape = texture_.Shape();
  IDirect3DSurface9* const surface = texture_.SurfaceOf(rows.face, rows.level);
  if (shape.pool == D3DPOOL_MANAGED) return CopyRowsInto(surface, rows, shape);
  if (!WriteThroughWorkSurface(renderer_, texture_, rows)) return false;
  if (!multisampled_ || rows.level != 0) return true;
  // The multisampled surface needs the new texels as well, or the next resolve would overwrite
  // them with its old ones.
  return SUCCEEDED(CopySurfaceRect(renderer_.device, surface, rows.area, multisampled_.Get(), rows.area));
}

TextureObject* ObjectOfHandle(int handle) {
  if (const GraphRecord* const graph = LookupGraphRecord(handle)) return ObjectOf(graph->image->pieces.front());
  const ShadowMapRecord* const map = GetShadowMapHandleObject(handle);
  return map ? AsTextureObject(map->object.get()) : nullptr;
}

IDirect3DBaseTexture9* TextureToSample(DeviceObject* object) {
  // This is more than a lookup: ForReading may end the scene and resolve the texture first.
  return object ? AsTextureObject(object)->ForReading().Get() : nullptr;
}

bool CreateGraphTextures(Renderer& renderer, GraphOriginalImage& image) {
  return RunOnMainThread([&] {
    // Pieces that already have a texture are skipped, and the first failure ends the loop.
    const bool complete = std::ranges::all_of(image.pieces, [&](TexturePiece& piece) {
      return piece.texture ||
             CreateTextureObject(renderer, piece.texture, ShapeOf(renderer, image, piece), kGraphFailures);
    });
    // The image may now be destroyed on a loading thread, where its textures must not be.
    if (!complete) {
      // This also drops textures that pieces had before the call.
      for (TexturePiece& piece : image.pieces) piece.texture.reset();
    }
    return complete;
  });
}

bool CreateShadowMapObjects(Renderer& renderer, ShadowMapRecord& map) {
  // The shape below reads the formats that this sets, so it has to come first.
  map.ChooseFormats();
  const ObjectShape shape{{map.size, renderer.formats.For(map.format), D3DUSAGE_RENDERTARGET}, map.depthFormat, true};
  return map.object ||
         RunOnMainThread([&] { return CreateTextureObject(renderer, map.object, shape, kShadowMapFailures); });
}

bool CreateShaderObject(Renderer& renderer, ShaderRecord& shader) {
  return Attach<ShaderObject>(renderer.device, shader, CreateShaderOfKind);
}

bool CreateBufferObject(Renderer& renderer, BufferRecord& buffer) {
  return Attach<BufferObject>(renderer.device, buffer, CreateBufferOfKind);
}

// `first` and `count` are in elements and must lie within the record's data. With elements of 48
// bytes, first 10 and count 3 copy 144 bytes from offset 480, the same offset in the data and in
// the device's buffer.
bool WriteBufferRange(const BufferRecord& buffer, int first, int count) {
  const BufferObject* const object = ObjectOf(buffer);
  if (!object) return false;
  const UINT offset = first * buffer.elementSize;
  const auto bytes = buffer.data.Span().subspan(offset, count * buffer.elementSize);
  if (object->indices)
    return WriteBytes(object->indices, offset, bytes) || Fail(u"インデックスバッファのロックに失敗しました");
  return WriteBytes(object->vertices, offset, bytes) || Fail(u"頂点バッファのロックに失敗しました");
}

}  // namespace varur::d3d9
