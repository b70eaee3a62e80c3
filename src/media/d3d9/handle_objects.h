// What hangs on the library's handles. The Create functions may be called on a loading thread.
#pragma once

#include "media/base/tracked.h"
#include "media/d3d9/renderer.h"
#include "media/graphics/backend.h"
#include "media/graphics/texture_upload.h"

namespace varur::d3d9 {

// Of one piece of a graph, or of a shadow map. Drawing into a multisampled one goes to a surface of its own, which
// reaches the texture when that is next read.
class TextureObject final : public DeviceTexture, public TrackedObject {
 public:
  TextureObject(Renderer& renderer, Texture texture, Surface multisampled, Surface depth)
      : renderer_(renderer),
        texture_(std::move(texture)),
        multisampled_(std::move(multisampled)),
        depth_(std::move(depth)) {}
  ~TextureObject() override;

  const Texture& ForReading();
  IDirect3DSurface9* ForDrawing(int face = 0, int level = 0);
  // Null unless it has one of its own.
  IDirect3DSurface9* Depth() const { return depth_.Get(); }

  const ColorFormat* PixelFormat() const override { return ColorFormatOfD3DFormat(texture_.Shape().format); }
  // What is drawn into one would soon leave its border stale.
  bool RepeatsEdges() const override { return !texture_.IsDrawable(); }
  bool Write(const TexelRows& rows) override;

 private:
  Renderer& renderer_;
  Texture texture_;
  Surface multisampled_;
  Surface depth_;
  bool unresolved_ = false;
};

// The one of the handle's kind is set.
struct ShaderObject final : DeviceObject, TrackedObject {
  ComPtr<IDirect3DVertexShader9> vertex;
  ComPtr<IDirect3DPixelShader9> pixel;
};

struct BufferObject final : DeviceObject, TrackedObject {
  ComPtr<IDirect3DVertexBuffer9> vertices;
  ComPtr<IDirect3DIndexBuffer9> indices;
};

inline TextureObject* AsTextureObject(DeviceObject* object) { return static_cast<TextureObject*>(object); }
inline TextureObject* ObjectOf(const TexturePiece& piece) { return AsTextureObject(piece.texture.get()); }
inline const ShaderObject* ObjectOf(const ShaderRecord& shader) {
  return static_cast<const ShaderObject*>(shader.object.get());
}
inline const BufferObject* ObjectOf(const BufferRecord& buffer) {
  return static_cast<const BufferObject*>(buffer.object.get());
}

// Of a graph's first piece, or of a shadow map. Null for any other handle.
TextureObject* ObjectOfHandle(int handle);

// Null for no object.
IDirect3DBaseTexture9* TextureToSample(DeviceObject* object);

bool CreateGraphTextures(Renderer& renderer, GraphOriginalImage& image);
bool CreateShadowMapObjects(Renderer& renderer, ShadowMapRecord& map);
bool CreateShaderObject(Renderer& renderer, ShaderRecord& shader);
bool CreateBufferObject(Renderer& renderer, BufferRecord& buffer);

bool WriteBufferRange(const BufferRecord& buffer, int first, int count);

}  // namespace varur::d3d9
