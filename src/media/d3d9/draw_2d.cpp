/*
 * Turns 2D work into device state and draw calls for vertices that are already transformed. Draw2D
 * takes a run of vertices and reads the shared DrawState for depth, culling and samplers.
 * DrawCopyPass fixes those settings itself and draws one rectangle as a four-vertex strip.
 * DrawFilterPass loads its shader constants, hands the drawing to DrawCopyPass and clears the
 * constants again. State goes through the renderer's StateCache, so each path sets what it depends
 * on instead of trusting what the last draw left.
 */
#include "media/d3d9/draw_2d.h"

#include "media/d3d9/handle_objects.h"
#include "media/d3d9/scene_textures.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// By VertexKind.
constexpr DWORD kVertexFormats[] = {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                    D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2};

// The modes before it blend alpha as they blend colour.
constexpr BlendMode kFirstWithSeparateAlpha{26};

// The kind indexes kVertexFormats, so that table has to keep the order of VertexKind. XYZRHW
// positions skip the transform, hence no vertex shader. With SPECULARENABLE off, the second colour
// is not added after the last stage; it counts only where a stage or shader reads it.
void SetUpVertices(Renderer& renderer, VertexKind kind) {
  StateCache& cache = renderer.state;
  cache.SetVertexShader(nullptr);
  cache.SetFVF(kVertexFormats[std::to_underlying(kind)]);
  cache.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  cache.SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  renderer.scene.SetFogEnable(false);
}

// What D3DTA_TFACTOR reads, also for the shaders: blue, green, red and alpha from 0 to 1.
void WriteFactor(ShaderConstantSet& constants, D3DCOLOR factor) {
  // D3DCOLOR holds blue in its lowest byte, so 0xFF804020 becomes about 0.125, 0.251, 0.502 and 1.
  const auto share = [factor](int shift) { return static_cast<float>(factor >> shift & 0xFF) / 255; };
  const Vector4F value{share(0), share(8), share(16), share(24)};
  // Runs often share a factor, so the register is written only when its value changes.
  if (constants.pixelFloats.Get(pixel_register::kFactor) != value)
    constants.pixelFloats.Set(pixel_register::kFactor, value);
}

// A shader from the renderer's set takes precedence and samples one texture. Without one, a stage
// program does the same work and may bring in the blend texture as well.
void SetUpPixels(Renderer& renderer, const DrawSetup& setup) {
  StateCache& cache = renderer.state;
  const auto setSampler = [&](DWORD stage) {
    // Only the caller's own vertices use the addressing from the DrawState; other runs take the
    // default.
    const SamplerAddress address = setup.request.callersVertices ? state.samplers[stage] : SamplerAddress{};
    cache.SetSampler(stage, Sampler::For(setup.interpolation, address, setup.maxAnisotropy));
  };
  IDirect3DBaseTexture9* const texture = TextureToSample(setup.request.texture);

  if (IDirect3DPixelShader9* const shader = renderer.shaders.For(setup)) {
    const ColorF offset = ToColorF(setup.colorOffset);
    // Red comes second here, after a zero, whereas the factor register starts with blue.
    renderer.constants.pixelFloats.Set(pixel_register::kColorOffset, {0, offset.red, offset.green, offset.blue});
    // The default factor replaces whatever an earlier stage program left in the register.
    WriteFactor(renderer.constants, StageProgram().factor);
    cache.SetPixelShader(shader, {&texture, 1});
    setSampler(0);
  } else {
    const StageProgram program = StageProgramFor(setup, texture, TextureToSample(setup.request.blendTexture));
    WriteFactor(renderer.constants, program.factor);
    cache.SetStageProgram(program);
    for (DWORD stage = 0; stage < program.Stages().size(); ++stage) setSampler(stage);
  }
}

// In the order of a triangle strip.
std::array<BlendTexturedVertex, 4> CornersOf(const CopyPass& pass) {
  std::array<BlendTexturedVertex, 4> corners;
  for (int index = 0; BlendTexturedVertex & corner : corners) {
    // Bit 0 of the index picks right over left, and the upper half picks bottom over top: left
    // top, right top, left bottom, right bottom. A target from (0, 0) to (64, 32) gives corners
    // from (-0.5, -0.5) to (63.5, 31.5).
    const auto of = [index](const RectF& r) {
      return PointF{index % 2 == 0 ? r.left : r.right, index < 2 ? r.top : r.bottom};
    };
    corner = {.base = {.at = of(ToFloat(pass.to)) + kHalfPixelBack, .color = 0xFFFFFFFF},
              .firstUv = of(pass.sources[0].coordinates),
              .secondUv = of(pass.sources[1].coordinates)};
    ++index;
  }
  return corners;
}

}  // namespace

void Draw2D(Renderer& renderer, const DrawSetup& setup, const VertexRun& run) {
  SetUpPixels(renderer, setup);
  // For the user shaders that read them.
  if (state.shadowMapCount > 0) BindShadowMaps(renderer);
  // Without a surface to draw on, the run is dropped.
  if (!renderer.BindDrawTargets()) return;
  StateCache& cache = renderer.state;
  SetUpVertices(renderer, run.kind);
  cache.SetDepth(state.depth2D);
  // Rectangles built by the library may be mirrored, which reverses their winding, so culling is
  // left to the caller's vertices.
  cache.SetRasterizer(state.fillMode, setup.request.callersVertices ? state.cullMode : CullMode::kNone);
  cache.SetBlendInfo({setup.alphaTest, setup.blend, setup.mode >= kFirstWithSeparateAlpha});
  renderer.Draw(run.type, run.bytes, run.stride);
}

// Divides texel edges by the texture's size: (64, 32) to (128, 64) in a 256 by 128 texture becomes
// (0.25, 0.25) to (0.5, 0.5).
CopySource::CopySource(const Texture& from, const Rect& area) : texture(from.Get()) {
  const auto [width, height] = ToFloat(from.Shape().size);
  const RectF edges = ToFloat(area);
  coordinates = {edges.left / width, edges.top / height, edges.right / width, edges.bottom / height};
}

bool DrawCopyPass(Renderer& renderer, const CopyPass& pass) {
  StateCache& cache = renderer.state;
  // The viewport spans the whole target, so that pass.to counts in the target's own pixels and is
  // not cut by an earlier viewport.
  if (!cache.SetTargets({{pass.target}}) || !cache.SetViewport(Rect::At({}, SizeOf(*pass.target)))) return false;
  SetUpVertices(renderer, VertexKind::kBlendTextured);
  cache.SetDepth({});
  cache.SetRasterizer(FillMode::kSolid, CullMode::kNone);
  cache.SetBlendInfo({pass.alphaTest, pass.blend});

  const std::array textures{pass.sources[0].texture, pass.sources[1].texture};
  if (pass.shader) {
    cache.SetPixelShader(pass.shader, textures);
  } else {
    // Hands on the texel's colour and alpha alone, so the vertex colour plays no part.
    constexpr StageOperation kTexel{D3DTOP_SELECTARG1, D3DTA_TEXTURE};
    cache.SetStageProgram(pass.stages ? *pass.stages : StageProgram{{kTexel, kTexel, textures[0]}});
  }
  const D3DTEXTUREFILTERTYPE filter = pass.linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  for (const DWORD stage : {0, 1}) cache.SetSampler(stage, {filter, filter, D3DTEXF_NONE});

  const auto corners = CornersOf(pass);
  renderer.Draw(PrimitiveType::kTriangleStrip, as_bytes(std::span(corners)), sizeof corners[0], kFilterLayers);
  return true;
}

bool DrawFilterPass(Renderer& renderer, const FilterPass& pass) {
  const ShaderObject* const shader = ObjectOf(*pass.shader);
  if (!shader) return false;
  auto& registers = renderer.constants.pixelFloats;
  registers.SetValues(ConstantLayer::kFilter, 0, pass.constants);
  // The result is kept, not returned at once, because the constants must be cleared first.
  const bool drawn = DrawCopyPass(
      renderer, {.sources = {CopySource(TextureToSample(pass.source.texture), pass.source.coordinates),
                             CopySource(TextureToSample(pass.second.texture), pass.second.coordinates)},
                 .target = pass.target.texture ? AsTextureObject(pass.target.texture)->ForDrawing() : renderer.Screen(),
                 .to = pass.area,
                 .linear = pass.linear,
                 .shader = shader->pixel.Get(),
                 .blend = BlendRowFor(pass.output).equation});
  // Runs after a failed draw too, so that no later draw sees this pass's constants in the filter
  // layer.
  registers.ClearRange(ConstantLayer::kFilter, 0, static_cast<int>(pass.constants.size()));
  return drawn;
}

}  // namespace varur::d3d9
