// Ten thousand sprites from one texture, until the device has drawn them.
#include "harness/compare.h"
#include "media/d3d11/backend.h"
#include "media/d3d11/renderer.h"
#include "media/graphics/device_vertices.h"
#include "media/graphics/graph_load.h"
#include "support/drawing/drawing.h"

namespace varur {
namespace {

constexpr Size kScreen{640, 480};
constexpr int kSprites = 10000;
constexpr int kSide = 16;

Point PlaceOf(int sprite) { return {sprite * 37 % (kScreen.width - kSide), sprite * 53 % (kScreen.height - kSide)}; }

int MakeSprite() {
  return CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0, kFormatARGB32));
}

void WaitForTheDevice() { benchmark::DoNotOptimize(GetDrawTargetPixelColor({})); }

void ThroughThePublicCall(benchmark::State& state) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11, kScreen);
  const int graph = MakeSprite();
  DrawGraphAt({}, graph, true);
  WaitForTheDevice();
  for (auto _ : state) {
    for (int sprite = 0; sprite < kSprites; ++sprite) DrawGraphAt(PlaceOf(sprite), graph, true);
    WaitForTheDevice();
  }
}

void WriteSprites(TexturedVertex* vertex) {
  for (int sprite = 0; sprite < kSprites; ++sprite) {
    const PointF at = ToFloat(PlaceOf(sprite));
    for (const PointF uv : {PointF{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 0}}) {
      *vertex++ = {{at + PointF{uv.x * kSide, uv.y * kSide}, 0.2f, 1, 0xFFFFFFFF}, uv};
    }
  }
}

// One draw through the library leaves the texture, shaders and states bound for the buffer.
void FromOneBuffer(benchmark::State& state) {
  const test::RunningGraphics graphics(GraphicsApi::kDirect3D11, kScreen);
  DrawGraphAt({}, MakeSprite(), true);
  WaitForTheDevice();

  constexpr UINT kVertices = kSprites * 6;
  d3d11::Renderer& renderer = *d3d11::CurrentRenderer();
  const D3D11_BUFFER_DESC desc{kVertices * sizeof(TexturedVertex), D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER,
                               D3D11_CPU_ACCESS_WRITE};
  ComPtr<ID3D11Buffer> buffer;
  if (FAILED(renderer.device->CreateBuffer(&desc, nullptr, &buffer))) return state.SkipWithError("no buffer");
  renderer.state.SetVertexBuffer(buffer.Get(), sizeof(TexturedVertex));

  ID3D11DeviceContext& context = renderer.Context();
  for (auto _ : state) {
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(context.Map(buffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped))) return state.SkipWithError("no map");
    WriteSprites(static_cast<TexturedVertex*>(mapped.pData));
    context.Unmap(buffer.Get(), 0);
    context.Draw(kVertices, 0);
    WaitForTheDevice();
  }
}

const bench::Comparison kSpriteCase("d3d11/sprites", ThroughThePublicCall, "one buffer", FromOneBuffer,
                                    bench::Clock::kWall);

}  // namespace
}  // namespace varur
