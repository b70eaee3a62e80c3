// Ten thousand sprites from one texture, until the device has drawn them.
#include <vector>

#include "harness/compare.h"
#include "media/d3d9/backend.h"
#include "media/d3d9/draw_2d.h"
#include "support/drawing/sprite_field.h"

namespace varur {
namespace {

using test::SpriteField;

void ThroughThePublicCall(benchmark::State& state) {
  const SpriteField field(GraphicsApi::kDirect3D9);
  for (auto _ : state) field.Draw();
}

void InOneDraw(benchmark::State& state) {
  const SpriteField field(GraphicsApi::kDirect3D9);
  const d3d9::Device& device = d3d9::CurrentRenderer()->device;
  // One array serves all iterations: DrawPrimitiveUP has taken its copy of the vertices when it
  // returns.
  std::vector<TexturedVertex> vertices(SpriteField::kVertexCount);
  for (auto _ : state) {
    // Direct3D 9 puts pixel centres at whole coordinates, so vertices move by half a pixel to line
    // texels up with pixels.
    field.WriteVertices(vertices.data(), d3d9::kHalfPixelBack);
    device->BeginScene();
    // The count is in triangles, not vertices: six vertices make two.
    const HRESULT result = device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, SpriteField::kVertexCount / 3, vertices.data(),
                                                   sizeof(TexturedVertex));
    // Comes before the check, so that a failed draw still closes its scene.
    device->EndScene();
    if (FAILED(result)) return state.SkipWithError("no draw");
    field.WaitForTheDevice();
  }
}

const bench::Comparison kSpriteCase("d3d9/sprites", ThroughThePublicCall, "one draw", InOneDraw, bench::Clock::kWall);

}  // namespace
}  // namespace varur
