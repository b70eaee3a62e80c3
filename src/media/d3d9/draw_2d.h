// Draws with vertices that are already in pixels: the runs that the 2D batch hands over, and single rectangles.
#pragma once

#include <array>
#include <optional>

#include "media/d3d9/renderer.h"
#include "media/graphics/blend_table.h"
#include "media/graphics/device_vertices.h"
#include "media/graphics/filters/filter_pass.h"

namespace varur::d3d9 {

// A pixel's centre lies on whole coordinates, so this puts the edges of texels on the edges of pixels.
inline constexpr PointF kHalfPixelBack{-0.5f, -0.5f};

void Draw2D(Renderer& renderer, const DrawSetup& setup, const VertexRun& run);

struct CopySource {
  CopySource() = default;
  CopySource(IDirect3DBaseTexture9* from, const RectF& edges) : texture(from), coordinates(edges) {}
  CopySource(const Texture& from, const Rect& area);

  IDirect3DBaseTexture9* texture = nullptr;
  RectF coordinates;  // from 0 to 1
};

// Replaces a rectangle of the target. No draw setting plays a part.
struct CopyPass {
  std::array<CopySource, 2> sources;  // the second is optional
  IDirect3DSurface9* target = nullptr;
  Rect to;
  bool linear = false;

  // Without either, the first source is copied as it is.
  IDirect3DPixelShader9* shader = nullptr;
  const StageProgram* stages = nullptr;
  std::optional<AlphaThreshold> alphaTest;
  BlendEquation blend;  // off: the target takes colour and alpha as they come
};

// The caller has flushed what is queued.
bool DrawCopyPass(Renderer& renderer, const CopyPass& pass);
bool DrawFilterPass(Renderer& renderer, const FilterPass& pass);

}  // namespace varur::d3d9
