// Ten thousand sprites from one texture, until the device has drawn them.
#include "harness/compare.h"
#include "media/d3d11/backend.h"
#include "media/d3d11/renderer.h"
#include "support/drawing/sprite_field.h"

namespace varur {
namespace {

using test::SpriteField;

void ThroughThePublicCall(benchmark::State& state) {
  const SpriteField field(GraphicsApi::kDirect3D11);
  for (auto _ : state) field.Draw();
}

// One draw through the library leaves the texture, shaders and states bound for the buffer.
void FromOneBuffer(benchmark::State& state) {
  const SpriteField field(GraphicsApi::kDirect3D11);
  constexpr UINT kVertices = SpriteField::kVertexCount;
  d3d11::Renderer& renderer = *d3d11::CurrentRenderer();
  // Map with WRITE_DISCARD needs a dynamic buffer that the processor may write.
  const D3D11_BUFFER_DESC desc{kVertices * sizeof(TexturedVertex), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER,
                               D3D11_CPU_ACCESS_WRITE};
  ComPtr<ID3D11Buffer> buffer;
  if (FAILED(renderer.device->CreateBuffer(&desc, nullptr, &buffer))) return state.SkipWithError("no buffer");
  renderer.state.SetVertexBuffer(buffer.Get(), sizeof(TexturedVertex));

  ID3D11DeviceContext& context = renderer.Context();
  for (auto _ : state) {
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Discarding gives the buffer fresh memory, so the processor need not wait while the device
    // still reads the last vertices. The old contents are lost, which is why every iteration
    // writes all vertices again.
    if (FAILED(context.Map(buffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return state.SkipWithError("no map");
    field.WriteVertices(static_cast<TexturedVertex*>(mapped.pData));
    // The buffer has to be unmapped before the device may draw from it.
    context.Unmap(buffer.Get(), 0);
    context.Draw(kVertices, 0);
    // Draw only queues work; without this wait the loop would time the submission alone.
    field.WaitForTheDevice();
  }
}

// Time spent waiting for the device may not count as time of this thread, so the wall clock is
// needed.
const bench::Comparison kSpriteCase("d3d11/sprites", ThroughThePublicCall, "one buffer", FromOneBuffer,
                                    bench::Clock::kWall);

}  // namespace
}  // namespace varur
