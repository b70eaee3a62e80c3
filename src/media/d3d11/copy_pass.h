// Copies and stretches between textures by drawing one quad. With a pixel shader of the caller's it is also the engine
// of the mask and the filters; shaders/copy.hlsl shows what such a shader receives.
#pragma once

#include <array>
#include <optional>

#include "media/d3d11/renderer.h"

namespace varur::d3d11 {

struct CopySource {
  CopySource() = default;
  CopySource(const Texture& texture) : CopySource(texture, texture.Bounds()) {}
  CopySource(const Texture& texture, const Rect& area) : view(texture.View()), size(texture.Shape().size), rect(area) {}

  ID3D11ShaderResourceView* view = nullptr;
  Size size;
  Rect rect;
};

struct CopyVertex {
  PointF at;  // in pixels of the target
  std::array<PointF, 8> uv;
};

// No source may be the target's texture.
struct CopyPass {
  CopySource source;  // t0
  Target target;
  Rect to;
  bool bilinear = false;
  bool alphaBlend = false;
  ID3D11PixelShader* shader = nullptr;        // null copies the source
  CopySource second;                          // t1, with coordinates of its own
  ID3D11ShaderResourceView* third = nullptr;  // t2
  bool thirdWraps = false;                    // and is then sampled at the nearest texel
  // In place of the rectangles: top-left, top-right, bottom-left, bottom-right.
  std::optional<std::array<CopyVertex, 4>> vertices;
};

// Every frame ends in a copy, so a device that refuses its states is of no use.
[[nodiscard]] bool PrepareCopyPass(Renderer& renderer);

// Draws what is queued first.
void CopyRectThroughShader(Renderer& renderer, const CopyPass& pass);

// Stores the colour as it is, in all of the target or a part.
void FillTarget(Renderer& renderer, const Target& target, Rgba color, std::optional<Rect> area = std::nullopt);

}  // namespace varur::d3d11
