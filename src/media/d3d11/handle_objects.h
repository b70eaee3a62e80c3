// What hangs on the library's handles. The Create functions may be called on a loading thread.
#pragma once

#include "media/base/tracked.h"
#include "media/d3d11/renderer.h"
#include "media/graphics/backend.h"
#include "media/graphics/texture_upload.h"

namespace varur::d3d11 {

// Of one piece of a graph, or of a shadow map.
struct TextureObject final : DeviceTexture, TrackedObject {
  TextureObject(Renderer& owner, Texture made, DepthBuffer madeDepth)
      : renderer(owner), texture(std::move(made)), depth(std::move(madeDepth)) {}
  ~TextureObject() override;

  const ColorFormat* PixelFormat() const override { return FormatToColorFormat(texture.Shape().format); }
  bool Write(const TexelRows& rows) override;
  // Only for pixels of 2 and 4 bytes.
  bool RepeatsEdgeColumn() const override;

  Renderer& renderer;
  Texture texture;
  DepthBuffer depth;  // empty unless it has one of its own
};

// The one of the handle's kind is set.
struct ShaderObject final : DeviceObject, TrackedObject {
  CountedPtr<ID3D11VertexShader> vertex;
  CountedPtr<ID3D11PixelShader> pixel;
  CountedPtr<ID3D11GeometryShader> geometry;
};

struct BufferObject final : DeviceObject, TrackedObject {
  CountedPtr<ID3D11Buffer> buffer;
};

inline const TextureObject* AsTextureObject(const DeviceObject* object) {
  return static_cast<const TextureObject*>(object);
}
inline const TextureObject* ObjectOf(const TexturePiece& piece) { return AsTextureObject(piece.texture.get()); }
inline const TextureObject* ObjectOf(const ShadowMapRecord& map) { return AsTextureObject(map.object.get()); }
inline const ShaderObject* ObjectOf(const ShaderRecord& shader) {
  return static_cast<const ShaderObject*>(shader.object.get());
}
inline const BufferObject* ObjectOf(const BufferRecord& buffer) {
  return static_cast<const BufferObject*>(buffer.object.get());
}

// The screen's or the piece's; null if that could not be made.
const Texture* TextureOf(const Renderer& renderer, const DeviceSurface& surface);

bool CreateGraphTextures(Renderer& renderer, GraphOriginalImage& image);
bool CreateShadowMapTextures(Renderer& renderer, ShadowMapRecord& map);
bool CreateShaderObject(Renderer& renderer, ShaderRecord& shader);
bool CreateBufferObject(Renderer& renderer, BufferRecord& buffer);

bool UpdateBufferRange(Renderer& renderer, const BufferRecord& buffer, int first, int count);

}  // namespace varur::d3d11
