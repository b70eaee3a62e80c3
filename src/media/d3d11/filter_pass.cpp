/*
 * Draws one filter pass as a textured quad. The pass's corners, textures and blend choice go into
 * a CopyPass, its constants into the renderer's shared filter block, and CopyRectThroughShader
 * then draws with both, so the constants must be written first.
 */
#include "media/d3d11/filter_pass.h"

#include <cstring>

#include "media/d3d11/copy_pass.h"
#include "media/d3d11/handle_objects.h"

namespace varur::d3d11 {
namespace {

ID3D11ShaderResourceView* ViewOf(const FilterSurface& surface, bool depth = false) {
  const TextureObject* const object = AsTextureObject(surface.texture);
  if (!object) return nullptr;
  return depth ? object->depth.View() : object->texture.View();
}

std::array<CopyVertex, 4> VerticesOf(const FilterPass& pass) {
  std::array<CopyVertex, 4> vertices;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const FilterCorner corner = pass.Corner(i);
    vertices[i] = {corner.at, {corner.source, corner.second}};
  }
  return vertices;
}

}  // namespace

bool DrawFilterPass(Renderer& renderer, const FilterPass& pass) {
  const ShaderObject* const shader = ObjectOf(*pass.shader);
  const TextureObject* const target = AsTextureObject(pass.target.texture);
  // A pass without a target texture draws to the screen.
  CopyPass copy{.target = (target ? target->texture : renderer.screen).AsTarget(),
                .bilinear = pass.linear,
                .alphaBlend = pass.output == BlendMode::kAlpha,
                .shader = shader ? shader->pixel.Get() : nullptr,
                .third = ViewOf(pass.noise),
                .thirdWraps = true,
                .vertices = VerticesOf(pass)};
  copy.source.view = ViewOf(pass.source);
  copy.second.view = ViewOf(pass.second, pass.secondIsDepth);
  // A second texture that the pass names but that has no view stops the pass; a source or noise
  // without a view does not.
  if (!copy.shader || !copy.target.view || (pass.second.texture && !copy.second.view)) return false;

  static_assert(sizeof(FilterConstants) >= FilterPass::kMaxConstants * sizeof(Vector4F));
  // The copy takes the span's own length, so a pass must hold no more than kMaxConstants vectors.
  std::memcpy(renderer.constants.filter.Edit().data(), pass.constants.data(), pass.constants.size_bytes());
  CopyRectThroughShader(renderer, copy);
  return true;
}

}  // namespace varur::d3d11
