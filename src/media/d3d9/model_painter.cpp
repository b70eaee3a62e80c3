#include "media/d3d9/model_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "media/d3d9/backend.h"
#include "media/d3d9/handle_objects.h"
#include "media/d3d9/model_stages.h"
#include "media/d3d9/renderer.h"
#include "media/d3d9/scene_textures.h"
#include "media/graphics/camera.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/lights.h"
#include "media/graphics/shading_terms.h"
#include "media/model/default_graphs.h"
#include "media/model/mesh_material.h"
#include "media/model/mesh_shader_digits.h"
#include "media/model/model_device.h"
#include "media/model/model_system.h"
#include "media/model/packed_matrices.h"
#include "media/model/shader_choice.h"
#include "media/model/skinning.h"
#include "media/model/texture_coords.h"
#include "media/model/toon_lighting.h"
#include "media/model/vertex_layouts.h"

namespace varur::d3d9 {
namespace {

constexpr DrawState& state = GetDrawState();

// Material kinds 1 to 8 are not lit by the device.
constexpr int kLastUnlitKind = 8;

// Without shaders the texture-coordinate matrix reaches this many stages.
constexpr int kMovedStages = 4;

MatrixF WorldOf(const ModelFrame& frame) { return Matrix3x4TToMatrixF(frame.localToWorld); }

// An outline's colour is its own, never premultiplied, so it blends as a plain one where its mesh's images are.
BlendMode OutlineBlendMode(BlendMode mesh) {
  switch (mesh) {
    case BlendMode::kPremultipliedAlpha: return BlendMode::kAlpha;
    case BlendMode::kPremultipliedAdd: return BlendMode::kAdd;
    default: return mesh;
  }
}

// A model buffer in the device's own memory, where the device reads it fastest. The default pool loses it with the
// device, so the model system makes it again from the triangle lists once a new device stands.
struct DeviceBuffer final : DeviceObject, TrackedObject {
  ComPtr<IDirect3DVertexBuffer9> vertices;
  ComPtr<IDirect3DIndexBuffer9> indices;
};

IDirect3DVertexBuffer9* VerticesOf(const std::unique_ptr<DeviceObject>& object) {
  return object ? static_cast<DeviceBuffer&>(*object).vertices.Get() : nullptr;
}
IDirect3DIndexBuffer9* IndicesOf(const std::unique_ptr<DeviceObject>& object) {
  return object ? static_cast<DeviceBuffer&>(*object).indices.Get() : nullptr;
}

// Locks the whole buffer, copies the bytes in and unlocks it. False if the device refuses the lock.
template <typename Buffer>
bool Fill(Buffer& buffer, std::span<const std::byte> bytes, DWORD flags) {
  void* at = nullptr;
  if (FAILED(buffer.Lock(0, 0, &at, flags))) return false;
  std::memcpy(at, bytes.data(), bytes.size());
  buffer.Unlock();
  return true;
}

class ModelPainter final : public ModelDevice {
  // Which of the two ways the textures were last set for in this pass; the outline pass has its own.
  enum class Form { kNone, kFixed, kShader, kOutline };

  static constexpr std::size_t kShaderLights = 4;
  static constexpr std::size_t kShaderMatrices = 54;  // three registers each from the world matrix's
  static constexpr int kOutlineWidthRegister = 42;
  static constexpr DWORD kAllColorChannels =
      D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA;
  static constexpr int kParamsRegister = 56;
  static constexpr int kLightFlagsRegister = 60;
  static constexpr int kRoutingRegister = 82;
  static constexpr DWORD kRoutedOutputs = 4;
  static constexpr int kTextureCoordRegister = 88;
  // The slots of the model pixel shaders are 0 diffuse, 1 normal map, 2 specular map, 3 and 4 the gradations, 5 the
  // sphere map, 6 the brightness volume, 7 the second layer and 8 to 10 the shadow maps.
  static constexpr DWORD kBrightnessSlot = 6;
  static constexpr std::size_t kFirstShadowMapSlot = 8;
  static constexpr int kOutlineRegister = 6;  // of the pixel shaders
  static constexpr int kPixelParamsRegister = 23;
  static constexpr int kPixelVolumeRegister = 28;
  static constexpr int kPixelSurfaceRegister = 30;
  static constexpr int kPixelLightFlagsRegister = 74;  // and 7 on for each further light
  static constexpr int kPixelShaderLightSlots = 6;

 public:
  ModelLayout Layout() const override { return ModelLayout::kDirect3D9; }
  // Without shader model 2.0 every list is drawn from memory; with it the rigid ones at least come from the device.
  bool TakesModelBuffers() const override {
    const Renderer* const renderer = CurrentRenderer();
    return renderer && renderer->device.HighestShaderModel() >= ShaderModel::k2;
  }
  // The lists that only a vertex shader can read.
  bool TakesDeclaredKinds() const override {
    const Renderer* const renderer = CurrentRenderer();
    return renderer && renderer->shaders.InUse();
  }

  std::unique_ptr<DeviceObject> CreateBuffer(BufferUse use, std::span<const std::byte> bytes,
                                             std::uint32_t fvf) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer || bytes.empty()) return nullptr;
    const auto length = static_cast<UINT>(bytes.size());
    auto object = std::unique_ptr<DeviceBuffer>(new DeviceBuffer);
    if (use == BufferUse::kIndices) {
      if (FAILED(renderer->device->CreateIndexBuffer(length, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                                     &object->indices, nullptr)) ||
          !Fill(*object->indices.Get(), bytes, 0))
        return nullptr;
      return object;
    }
    // A Model's own vertices are rewritten whole each time its shapes move.
    const DWORD usage = use == BufferUse::kDynamicVertices ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY;
    if (FAILED(renderer->device->CreateVertexBuffer(length, usage, fvf, D3DPOOL_DEFAULT, &object->vertices, nullptr)) ||
        !Fill(*object->vertices.Get(), bytes, 0))
      return nullptr;
    return object;
  }

  bool UpdateBuffer(DeviceObject& buffer, std::span<const std::byte> bytes) override {
    IDirect3DVertexBuffer9* const vertices = static_cast<DeviceBuffer&>(buffer).vertices.Get();
    return vertices && Fill(*vertices, bytes, D3DLOCK_DISCARD);
  }

  void SetupDrawState(const ModelRecord& model) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return;
    FlushDrawBatch();
    ApplyLightsToDevice();
    if (!state.transforms.applied3D) ApplyPending3DTransforms(false);
    state.transforms.worldApplied = false;
    // For any pixel shader of the draw: whether the Model multiplies by alpha, and the colour offset of the moment.
    const ColorF offset = ToColorF(state.colorOffset);
    renderer->constants.pixelFloats.Set(pixel_register::kColorOffset,
                                        {model.multiplyAlpha ? 1.0f : 0.0f, offset.red, offset.green, offset.blue});
    if (!renderer->BindDrawTargets()) return;
    StateCache& cache = renderer->state;
    cache.SetDepth({model.zEnable, model.zWriteEnable, model.zFunction, model.depthBias});
    cache.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    cache.SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    cache.SetVertexShader(nullptr);
    renderer->scene.SetFog(state.fog);
    fill_ = model.wireframe ? FillMode::kWireframe : FillMode::kSolid;
    anisotropy_ = std::max(model.maxAnisotropy, 1);
    state.settingsChanged = true;
  }

  void DrawMesh(ModelRecord& model, int meshIndex, int listIndex) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return;
    const MeshRecords records = ModelMeshRecords(model, meshIndex);
    const ModelBaseMesh& baseMesh = records.baseMesh;
    const ModelMaterial& material = records.material;
    const MaterialKind kind = records.Kind();
    if (!SetMaterial(*renderer, model, records)) return;

    // Toon materials are lit here, so the device must not light them again; the kinds after them draw unlit.
    if (kind != MaterialKind::kPlain && static_cast<int>(kind) <= kLastUnlitKind)
      renderer->scene.SetLightingEnable(false);
    // The textures are set for the path of the first list, and again only where a list takes the other.
    form_ = Form::kNone;
    if (!model.normalPassOff) {
      for (int i = 0; i < baseMesh.listCount; ++i) {
        if (listIndex < 0 || i == listIndex) DrawList(*renderer, model, records, baseMesh.firstList + i);
      }
    }
    if (DrawsModelOutline(model, records)) {
      const float width = ModelOutlineWidth(records.frame, material);
      form_ = Form::kNone;
      for (int i = 0; i < baseMesh.listCount; ++i) {
        if (listIndex < 0 || i == listIndex) DrawOutline(*renderer, model, baseMesh.firstList + i, material, width);
      }
    }
    // Whatever the material switched off, the library's switch holds again.
    renderer->scene.SetLightingEnable(state.lighting);
  }

  void EndDraw() override {
    if (Renderer* const renderer = CurrentRenderer()) {
      renderer->state.SetVertexShader(nullptr);
      WriteColors(*renderer, true);
      renderer->scene.SetShaderViewMatrix(state.transforms.view.single);
      renderer->scene.SetWorldMatrix(state.transforms.world.single);
      renderer->scene.SetTextureTransform(state.transforms.useTextureCoord, state.transforms.textureCoord,
                                          kAllSamplers);
    }
    state.transforms.worldApplied = false;
    state.settingsChanged = true;
  }

 private:
  bool SetMaterial(Renderer& renderer, const ModelRecord& model, const MeshRecords& records) {
    const ModelBaseMesh& baseMesh = records.baseMesh;
    const ModelMesh& mesh = records.mesh;
    const ModelMaterial& material = records.material;
    const std::optional<Material> made = ModelMeshColors(mesh, material);
    if (!made) return false;
    const Material& colors = *made;
    colors_ = colors;
    state.globalAmbient = material.globalAmbient;
    renderer.scene.SetMaterial(colors, material.globalAmbient);
    // Without shaders a toon material's lighting is computed here and handed to the device in the vertices' colours.
    const bool toon = IsToon(records.Kind());
    const bool lightsToon = toon && !renderer.shaders.InUse();
    renderer.scene.SetVertexColorSources(lightsToon || baseMesh.useVertexDiffuse,
                                         lightsToon || baseMesh.useVertexSpecular);
    state.materialChanged = true;

    cull_ = state.drawingIntoShadowMap ? CullMode::kNone : static_cast<CullMode>(baseMesh.cull);
    renderer.state.SetRasterizer(fill_, cull_);
    // A number that names no mesh blend leaves the device's blending as it is, for the outline too.
    const std::optional<BlendMode> named = ModelMeshBlendMode(model, mesh, material);
    blendMode_ = named.value_or(BlendMode::kNone);
    keepsBlend_ = !named;
    blend_ = {.equation = BlendRowFor(blendMode_).equation};
    if (material.alphaTest)
      blend_.alphaTest =
          AlphaThreshold{static_cast<Comparison>(material.alphaTestFunction), material.alphaTestReference};
    SetBlend(renderer, blend_);
    factor_ = static_cast<D3DCOLOR>(ModelMeshFactorAlpha(mesh, material)) << 24 | 0xFFFFFF;
    // The toon stages add the highlight themselves.
    specular_ = baseMesh.useVertexSpecular || colors.specular.red > 1e-5f || colors.specular.green > 1e-5f ||
                colors.specular.blue > 1e-5f;
    const bool specular = !toon && (baseMesh.useVertexSpecular || colors.specular.red > 1e-5f ||
                                    colors.specular.green > 1e-5f || colors.specular.blue > 1e-5f);
    renderer.state.SetRenderState(D3DRS_SPECULARENABLE, specular);
    SetDrawColorOffsetRGB(material.colorOffset[0], material.colorOffset[1], material.colorOffset[2]);
    // The back end's numbers hold the lights, the fog, the shadow maps and the pass; the mesh adds its own digits.
    numbers_ = AddMeshShaderDigits(renderer.scene.ShaderIndices().base, records.baseMaterial, material, specular_);
    return true;
  }

  // The texture stages of the fixed-function path. The toon gradations read the coordinates after the mesh's own
  // sets.
  void SetTextures(Renderer& renderer, const ModelRecord& model, const ModelFrame& frame, const ModelMaterial& material,
                   MaterialKind kind, int meshSets) {
    const FixedStages stages = MakeFixedStages(model, material,
                                               {.kind = kind,
                                                .meshSets = meshSets,
                                                .blend = blendMode_,
                                                .factor = factor_,
                                                .tempRegister = renderer.device.HasMiscCap(D3DPMISCCAPS_TSSARGTEMP),
                                                .anisotropy = anisotropy_});
    // The frame's matrix and the first layer's scale move the coordinates of the first stages. A toon material's
    // stages after the first read the brightness of its lighting, which no texture matrix may move.
    const std::optional<MatrixF> coords = ModelTextureMatrix(model, frame, material);
    const int moved = IsToon(kind) ? 1 : kMovedStages;
    for (int each = 0; each < kMovedStages; ++each)
      renderer.scene.SetTextureTransform(coords.has_value() && each < moved, coords.value_or(MatrixF::Identity()),
                                         each);
    SetProgram(renderer, stages.program);
    DWORD stage = 0;
    for (const TextureStage& each : stages.program.Stages()) renderer.state.SetSampler(stage++, stages.SamplerOf(each));
  }

  // The list's vertices in memory, skinned, shaped and toon-lit as the material needs.
  TrackedVector<std::byte>* AssembleVertices(ModelRecord& model, int l, MaterialKind kind, MatrixF& world,
                                             const Matrix3x4TF* instance = nullptr) {
    ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
    const ProcessorVertexLayout layout{std::min(mesh.texCoordSets, 6)};
    const auto size = static_cast<std::size_t>(layout.Size());
    TrackedVector<std::byte>& vertices = list.processorVertices;
    if (vertices.size() != size * static_cast<std::size_t>(list.vertexCount)) {
      vertices.assign(size * static_cast<std::size_t>(list.vertexCount), std::byte{});
      for (int v = 0; v < list.vertexCount; ++v) {
        std::byte* const at = vertices.data() + size * static_cast<std::size_t>(v);
        const MeshVertex& source =
            mesh.vertices[static_cast<std::size_t>(list.meshVertices[static_cast<std::size_t>(v)])];
        Put(at + layout.kDiffuse, source.diffuse);
        Put(at + layout.kSpecular, source.specular);
        for (int set = 0; set < layout.sets; ++set) {
          const auto& uv = source.texCoords[static_cast<std::size_t>(set)];
          Put(at + layout.kSets + 16 * static_cast<std::size_t>(set), std::array<float, 4>{uv[0], uv[1], 1, 1});
        }
      }
    }

    // A packed instance of a rigid list is placed by its own matrix.
    const bool rigid = list.type == ModelVertexType::kRigid;
    const ModelFrame& frame = model.frames[static_cast<std::size_t>(mesh.frame)];
    world = !rigid ? MatrixF::Identity() : instance ? Matrix3x4TToMatrixF(*instance) : WorldOf(frame);
    std::vector<SkinnedVertex> placed(static_cast<std::size_t>(list.vertexCount));
    if (rigid) {
      const std::span<const PositionRecord> records = SourcePositionsOf(model, l);
      for (int v = 0; v < list.vertexCount; ++v)
        placed[static_cast<std::size_t>(v)] = {records[static_cast<std::size_t>(v)].position,
                                               records[static_cast<std::size_t>(v)].normal};
    } else {
      SkinListVertices(model, l, placed);
    }
    // Unlit, the device takes the vertices' colour; it is the material's unless the mesh has colours of its own.
    const std::array<std::uint8_t, 4> bytes = ColorBytes(colors_.diffuse);
    const D3DCOLOR material = D3DCOLOR_ARGB(bytes[3], bytes[0], bytes[1], bytes[2]);
    for (int v = 0; v < list.vertexCount; ++v) {
      std::byte* const at = vertices.data() + size * static_cast<std::size_t>(v);
      Put(at + layout.kPosition, placed[static_cast<std::size_t>(v)].position);
      Put(at + layout.kNormal, placed[static_cast<std::size_t>(v)].normal);
      if (!mesh.useVertexDiffuse) Put(at + layout.kDiffuse, material);
    }
    // Skinned normals are made unit length again only where a bone matrix scales them.
    if (IsToon(kind))
      LightToonVertices(model, list, layout, rigid ? &world : nullptr, !rigid && ListBonesNeedNormalizing(model, l),
                        colors_);
    return &vertices;
  }

  // Binds the texture stages (or, into a shadow map, the pixel shader that writes depths) for the path, unless the
  // last list of the pass took the same one.
  void UseForm(Renderer& renderer, const ModelRecord& model, const MeshRecords& records, Form form,
               IDirect3DPixelShader9* pixel = nullptr, bool perPixel = false) {
    if (std::exchange(form_, form) == form) return;
    if (form == Form::kShader) {
      SetShaderTextures(renderer, model, records, pixel, perPixel);
      return;
    }
    SetTextures(renderer, model, records.frame, records.material, records.Kind(),
                std::min(records.baseMesh.texCoordSets, 6));
  }

  Sampler SamplerOf(const ModelTexture* texture) const { return ModelTextureSampler(texture, anisotropy_); }

  // The pixel shader that a list of the mesh is drawn by on the shader path, as the pixel number chooses it: into a
  // shadow map the one that writes depths, for an outline the plain one. Null where the device refuses it.
  IDirect3DPixelShader9* ModelPixelFor(Renderer& renderer, bool outline) const {
    const int number = outline ? 0 : numbers_.pixel;
    if (ReadModelPixelNumber(number).pass == 1) return renderer.shaders.ShadowMapPixel(renderer.device);
    return renderer.shaders.ModelPixel(renderer.device, ProgramOf(number));
  }

  // The way to colour that a pixel number asks for: 0 the plain kinds, 1 toon, 2 shaded toon, 3 the kinds with
  // programs of their own.
  static int ProgramOf(int pixelNumber) {
    const ModelPixelNumber number = ReadModelPixelNumber(pixelNumber);
    if (number.kind != 0) return 3;
    return !number.toon ? 0 : number.shaded ? 2 : 1;
  }

  static bool NormalMapShows(const ModelRecord& model, const ModelBaseMaterial& material) {
    return material.normalMapLayers != 0 && GraphTexture(ModelTextureGraph(model, material.normalMapTexture));
  }

  static bool ShadowMapsShow() {
    return state.shadowMapCount > 0 && !state.drawingIntoShadowMap &&
           std::ranges::any_of(state.shadowMaps, [](int map) { return map > 0; });
  }

  // A lit mesh whose normal map or shadow maps change the light from one pixel to the next, or which more than three
  // lights reach, is lit by the pixel.
  static bool LightsEachPixel(const Renderer& renderer, const ModelRecord& model, const MeshRecords& records) {
    const MaterialKind kind = records.Kind();
    const bool lit = kind == MaterialKind::kPlain ? state.lighting : IsToon(kind);
    if (!lit || state.drawingIntoShadowMap) return false;
    return NormalMapShows(model, records.baseMaterial) || ShadowMapsShow() ||
           renderer.scene.ShaderIndices().moreThanThreeLights;
  }

  // What a pixel shader's number says of the parts of its colour that reach it as constants.
  struct PixelDigits {
    bool bump = false;
    bool specularMap = false;
    bool toonSpecularAdded = false;
    bool toonMultiplied = false;
    int sphere = 0;
    int layer = 0;
  };
  template <typename Number>
  static PixelDigits DigitsOf(const Number& n) {
    return {n.bump, n.specularMap, n.toonSpecularAdded, n.toonMultiplied, n.sphere, n.layer};
  }

  // The shader path's textures in the slots that the model pixel shaders read, and what the pixel number (PL for the
  // pair that lights each pixel, P for the others) says of the rest in their constants. A texture whose graph is gone
  // leaves its slot empty, and its part of the colour out.
  void SetShaderTextures(Renderer& renderer, const ModelRecord& model, const MeshRecords& records,
                         IDirect3DPixelShader9* pixel, bool perPixel) {
    const ModelMaterial& material = records.material;
    const MaterialKind kind = records.Kind();
    const bool toon = IsToon(kind);
    const ModelPerPixelNumber perPixelNumber = ReadModelPerPixelNumber(numbers_.perPixelPixel);
    const PixelDigits number = perPixel ? DigitsOf(perPixelNumber) : DigitsOf(ReadModelPixelNumber(numbers_.pixel));
    const auto textureOf = [&](int index) -> const ModelTexture* {
      return index >= 0 && static_cast<std::size_t>(index) < model.textures.size()
                 ? &model.textures[static_cast<std::size_t>(index)]
                 : nullptr;
    };
    std::array<IDirect3DBaseTexture9*, StageProgram::kMaxStages> slots{};
    std::array<std::optional<Sampler>, StageProgram::kMaxStages> samplers;
    const auto put = [&](std::size_t slot, int graph, const ModelTexture* texture) {
      slots[slot] = GraphTexture(graph);
      samplers[slot] = SamplerOf(texture);
      return slots[slot] != nullptr;
    };
    const auto putIndex = [&](std::size_t slot, int index) {
      return put(slot, ModelTextureGraph(model, index), textureOf(index));
    };
    if (material.diffuseLayers <= 0 || !putIndex(0, material.diffuseTextures[0])) put(0, ModelNoTextureGraph(0), {});
    if (records.baseMaterial.normalMapLayers != 0) putIndex(1, records.baseMaterial.normalMapTexture);
    const bool specularMap = material.specularMapLayers != 0 && putIndex(2, material.specularMapTexture);
    if (!specularMap && toon) put(2, ModelNoTextureGraph(0), {});
    bool sphere = false;
    if (toon) {
      // A negative gradation index takes the default graph of that index; a shaded toon material's diffuse one is
      // white then, so that its light alone shades it. A diffuse gradation whose image is gone is white too, which
      // leaves the hue unshaded as the other device and the stages leave it; the empty slot would read black.
      const auto gradation = [&](std::size_t slot, int index, bool shaded) {
        if (index >= 0) return putIndex(slot, index) || (slot == 3 && put(slot, ModelNoTextureGraph(0), {}));
        return put(slot, shaded ? ModelNoTextureGraph(0) : ModelDefaultToonGraph(index), {});
      };
      gradation(3, material.toonDiffuseTexture, kind == MaterialKind::kToonShaded);
      gradation(4, material.toonSpecularTexture, false);
      sphere = material.sphereMapTexture >= 0 &&
               put(5, ModelSphereMapGraph(model, material), textureOf(material.sphereMapTexture));
    }
    const bool layer = material.diffuseLayers > 1 && putIndex(7, material.diffuseTextures[1]);
    // The shadow maps in use, but not while one of them is being drawn into.
    if (!state.drawingIntoShadowMap) {
      for (std::size_t map = 0; map < state.shadowMaps.size(); ++map)
        if (state.shadowMaps[map] > 0) put(kFirstShadowMapSlot + map, state.shadowMaps[map], {});
    }
    if (GetModelShaderSwitches().userShaders) PutUserTextures(slots, samplers);
    stageTextures_ = slots;

    SetShaderTextureMatrix(renderer,
                           ModelTextureMatrix(model, records.frame, material, true).value_or(MatrixF::Identity()));
    renderer.scene.SetTextureTransform(false, MatrixF::Identity(), 0);
    // Coordinate outputs 0 to 3 take the mesh's two sets, the toon brightness and the highlight's brightness.
    std::array<Vector4F, kRoutedOutputs> routes{};
    routes[0].x = routes[1].y = routes[2].z = routes[3].w = 1;
    renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kRoutingRegister, routes);

    const std::array<float, 4> layers{number.layer == 1 ? 1.0f : 0.0f, number.layer == 2 ? 1.0f : 0.0f,
                                      number.layer == 3 ? 1.0f : 0.0f, number.layer == 4 ? 1.0f : 0.0f};
    const Vector4F switches{number.specularMap && specularMap ? 1.0f : 0.0f, number.sphere == 2 && sphere ? 1.0f : 0.0f,
                            number.sphere == 1 && sphere ? 1.0f : 0.0f, number.toonMultiplied ? 1.0f : 0.0f};
    SetPixelConstants(renderer, blendMode_, layer ? Vector4F{layers[0], layers[1], layers[2], layers[3]} : Vector4F{},
                      switches, number.toonSpecularAdded);
    // For the programs that light each pixel: whether a normal map and shadow maps are there, and for each light
    // whether it is on, has a position and is a spot, and which of the three that the shadow maps shadow it is. PL
    // numbers the kinds of the lights in the six slots, as they were before a toon material switched the device's
    // lighting off.
    renderer.constants.pixelFloats.SetValues(
        ConstantLayer::kModel, kPixelSurfaceRegister,
        std::array{Vector4F{number.bump && slots[1] ? 1.0f : 0.0f, ShadowMapsShow() ? 1.0f : 0.0f, 0, 0}});
    std::array<int, kPixelShaderLightSlots> kinds{};
    CombinationKinds(perPixelNumber.lightKinds, kinds);
    for (int slot = 0; slot < kPixelShaderLightSlots; ++slot) {
      const auto type = static_cast<LightType>(kinds[static_cast<std::size_t>(slot)]);
      const auto is = [](bool on) { return on ? 1.0f : 0.0f; };
      const std::array flags{
          Vector4F{is(type != LightType::kUnset), is(type == LightType::kPoint || type == LightType::kSpot),
                   is(type == LightType::kSpot), 0},
          Vector4F{is(slot == 0), is(slot == 1), is(slot == 2), 0}};
      renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kPixelLightFlagsRegister + 7 * slot, flags);
    }
    // For the user's programs: a toon material's outline colour and how many outline widths make a unit.
    if (toon) {
      const ColorF& color = material.outlineColor;
      const float perUnit = 1 / material.outlineWidth;
      renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kOutlineRegister,
                                               std::array{Vector4F{color.red, color.green, color.blue, color.alpha},
                                                          Vector4F{perUnit, perUnit, perUnit, perUnit}});
    }
    if (state.drawingIntoShadowMap && !pixel) {
      // Depths, which the stages cannot write: the map keeps what it holds and only the depth buffer takes the model.
      renderer.state.SetStageProgram(StageProgram{{.color = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE},
                                                   .alpha = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                                   .texture = slots[0]}});
      WriteColors(renderer, false);
    } else {
      renderer.state.SetPixelShader(pixel, slots);
      WriteColors(renderer, true);
    }
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
      if (slots[slot]) renderer.state.SetSampler(static_cast<DWORD>(slot), samplers[slot].value_or(kClampedLinear));
    // The brightness volume for a toon material where no user's texture takes its slot: its programs look up the
    // hues at full brightness there, and work them out without it.
    hueFromVolume_ = false;
    if (kind == MaterialKind::kToon && !slots[kBrightnessSlot]) {
      if (IDirect3DVolumeTexture9* const volume = MaxBrightnessVolume(renderer)) {
        renderer.state.SetTexture(kBrightnessSlot, volume);
        renderer.state.SetSampler(kBrightnessSlot, kClampedLinear);
        hueFromVolume_ = true;
      }
    }
    renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kPixelVolumeRegister,
                                             std::array{Vector4F{hueFromVolume_ ? 1.0f : 0.0f, 0, 0, 0}});
  }

  // The pixel shaders' constants: the factor, the second layer's blend, the switches of the material and the colour
  // rule of the mesh's blend, with the colour offset.
  void SetPixelConstants(Renderer& renderer, BlendMode blend, Vector4F layers, Vector4F switches,
                         bool specularAdded) const {
    const ColorRule rule = ModelColorRule(blend);
    const auto is = [](bool on) { return on ? 1.0f : 0.0f; };
    const ColorF offset = ToColorF(state.colorOffset);
    const std::array<Vector4F, 5> values{
        Vector4F{1, 1, 1, static_cast<float>(factor_ >> 24) / 255}, layers, switches,
        Vector4F{is(specularAdded), is(rule == ColorRule::kInvert || rule == ColorRule::kPremultipliedInvert),
                 is(rule == ColorRule::kTimes4 || rule == ColorRule::kPremultipliedTimes4),
                 is(rule == ColorRule::kFadeToWhite)},
        Vector4F{offset.red, offset.green, offset.blue, is(rule >= ColorRule::kPremultiplied)}};
    renderer.constants.pixelFloats.SetValues(ConstantLayer::kModel, kPixelParamsRegister, values);
  }

  // An outline on the shader path: the plain program over the white graph, in the outline's colour.
  void SetShaderOutlinePixels(Renderer& renderer, IDirect3DPixelShader9* pixel) {
    std::array<IDirect3DBaseTexture9*, 1> white{GraphTexture(ModelNoTextureGraph(0))};
    SetPixelConstants(renderer, OutlineBlendMode(blendMode_), {}, {}, false);
    renderer.state.SetPixelShader(pixel, white);
    renderer.state.SetSampler(0, kClampedLinear);
    WriteColors(renderer, true);
  }

  // Into a shadow map go depths, which the stages cannot write: the map keeps what it holds and only the depth buffer
  // takes the model.
  void SetProgram(Renderer& renderer, const StageProgram& program) {
    stageTextures_.fill(nullptr);
    std::size_t stage = 0;
    for (const TextureStage& each : program.Stages()) stageTextures_[stage++] = each.texture;
    renderer.state.SetStageProgram(program);
    WriteColors(renderer, !state.drawingIntoShadowMap);
  }

  static void WriteColors(Renderer& renderer, bool on) {
    renderer.state.SetRenderState(D3DRS_COLORWRITEENABLE, on ? kAllColorChannels : 0);
  }

  static void SetShaderTextureMatrix(Renderer& renderer, const MatrixF& m) {
    const std::array<Vector4F, 2> columns{Vector4F{m.m[0][0], m.m[1][0], m.m[2][0], m.m[3][0]},
                                          Vector4F{m.m[0][1], m.m[1][1], m.m[2][1], m.m[3][1]}};
    renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kTextureCoordRegister, columns);
  }

  // The group of the vertex shader that draws a list, or none where the list must be drawn from memory.
  static std::optional<int> ShaderGroupOf(const Renderer& renderer, const ModelRecord& model,
                                          const ModelBaseTriangleList& list) {
    if (!renderer.shaders.InUse() || list.type == ModelVertexType::kFreeBone || !list.buffer ||
        !VerticesOf(list.buffer->vertices) || !IndicesOf(list.buffer->indices))
      return std::nullopt;
    if (list.type == ModelVertexType::kRigid && !model.base->packDraw) return 0;
    return list.type == ModelVertexType::kEightBone ? 2 : 1;
  }

  // The user's shaders in place of the model's where the switch is on; false if one of them cannot be bound.
  static bool BindUserShaders(IDirect3DVertexShader9*& vertex, IDirect3DPixelShader9*& pixel) {
    pixel = nullptr;
    if (!GetModelShaderSwitches().userShaders) return true;
    const UserShaders& user = state.userShaders;
    const auto objectOf = [](int handle) -> const ShaderObject* {
      const ShaderRecord* const shader = GetShaderHandleObject(handle);
      return shader ? ObjectOf(*shader) : nullptr;
    };
    if (user.vertex > 0) {
      const ShaderObject* const object = objectOf(user.vertex);
      if (!object || !object->vertex) return false;
      vertex = object->vertex.Get();
    }
    if (user.pixel > 0) {
      const ShaderObject* const object = objectOf(user.pixel);
      if (!object || !object->pixel) return false;
      pixel = object->pixel.Get();
    }
    return true;
  }

  // With the user-shader switch, the DrawState's user textures take the place of the slots' own, read as the
  // DrawState's samplers and its interpolation say.
  void PutUserTextures(std::span<IDirect3DBaseTexture9*, StageProgram::kMaxStages> textures,
                       std::span<std::optional<Sampler>, StageProgram::kMaxStages> samplers) const {
    for (std::size_t slot = 0; slot < textures.size(); ++slot) {
      const int handle = state.userShaders.textures[slot];
      if (handle == 0) continue;
      textures[slot] = GraphTexture(handle);
      samplers[slot] = Sampler::For(state.interpolation, state.samplers[slot], anisotropy_);
    }
  }

  // A user's pixel shader samples the mesh's textures in their slots, the user's textures among them; an outline has
  // only the user's.
  void BindUserPixelShader(Renderer& renderer, IDirect3DPixelShader9* pixel, bool outline) {
    std::array<IDirect3DBaseTexture9*, StageProgram::kMaxStages> textures{};
    std::array<std::optional<Sampler>, StageProgram::kMaxStages> samplers;
    if (outline)
      PutUserTextures(textures, samplers);
    else
      textures = stageTextures_;
    renderer.state.SetPixelShader(pixel, textures);
    WriteColors(renderer, true);
    for (std::size_t slot = 0; slot < samplers.size(); ++slot)
      if (samplers[slot]) renderer.state.SetSampler(static_cast<DWORD>(slot), *samplers[slot]);
  }

  // The constants of one shader draw that do not depend on its matrices: the weights of the ways to colour (lit, toon,
  // shaded toon, unlit), whether a lit highlight counts, whether the model's own pixel shader takes a toon material's
  // hues from the brightness volume and whether the draw goes into a shadow map, the outline colour, the fog by its
  // kind, and for each light whether it is on, directional or a spot and the exponent of its cone.
  void SetShaderConstants(Renderer& renderer, const MeshRecords& records, const ModelMaterial& material, bool outline,
                          float width, FogMode fog, bool ownPixelShader) {
    const MaterialKind kind = records.Kind();
    const bool toon = IsToon(kind);
    const bool unlit = state.drawingIntoShadowMap || (kind == MaterialKind::kPlain ? !state.lighting : !toon);
    const auto weight = [&](bool way) { return !unlit && way ? 1.0f : 0.0f; };
    const Vector4F ways{weight(kind == MaterialKind::kPlain), weight(kind == MaterialKind::kToon),
                        weight(kind == MaterialKind::kToonShaded), unlit ? 1.0f : 0.0f};
    const ColorF& color = material.outlineColor;
    const std::array<Vector4F, 4> values{
        ways,
        Vector4F{specular_ ? 1.0f : 0.0f, hueFromVolume_ && ownPixelShader ? 1.0f : 0.0f, 0,
                 state.drawingIntoShadowMap ? 1.0f : 0.0f},
        Vector4F{color.red, color.green, color.blue, 1},
        Vector4F{fog == FogMode::kLinear ? 1.0f : 0.0f, fog == FogMode::kExponential ? 1.0f : 0.0f,
                 fog == FogMode::kExponentialSquared ? 1.0f : 0.0f, 0}};
    renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kParamsRegister, values);

    // A toon material is lit by the shader even where the device's lighting is off for it, and its cone has no
    // falloff.
    const std::span<const LightRecord* const> lights = GetDeviceLights();
    for (std::size_t slot = 0; slot < kShaderLights; ++slot) {
      const LightType type =
          toon ? (state.lighting && slot < lights.size() ? lights[slot]->params.type : LightType::kUnset)
               : renderer.scene.EnabledLightType(static_cast<int>(slot));
      const float falloff = slot < lights.size() ? lights[slot]->params.falloff : 1;
      const Vector4F flags{type != LightType::kUnset ? 1.0f : 0.0f, type == LightType::kDirectional ? 1.0f : 0.0f,
                           type == LightType::kSpot ? 1.0f : 0.0f, toon ? 1.0f : std::max(falloff, 1e-11f)};
      renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kLightFlagsRegister + 7 * static_cast<int>(slot),
                                                std::array{flags});
    }
    if (outline)
      renderer.constants.vertexFloats.SetValues(ConstantLayer::kModel, kOutlineWidthRegister,
                                                std::array{Vector4F{width, width, width, width}});
  }

  // With the double-precision switch the matrices are taken into view space on the processor, in doubles, so that
  // a model far from the origin keeps its precision near the camera; not while shadow maps are in use, whose matrices
  // start from world space.
  static bool CameraRelative() {
    return state.doublePrecisionMatrices && std::ranges::none_of(state.shadowMaps, [](int map) { return map != 0; });
  }

  static Matrix3x4TF ForDevice(const Matrix3x4TD& matrix, bool cameraRelative) {
    const Matrix3x4TD& m =
        cameraRelative ? MultiplyMatrix3x4TD(matrix, MatrixToMatrix3x4T(state.transforms.view.exact)) : matrix;
    Matrix3x4TF out;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(m.m[i][j]);
    return out;
  }

  static void SetMatrices(Renderer& renderer, std::span<const Matrix3x4TF> matrices) {
    renderer.constants.vertexFloats.SetValues(
        ConstantLayer::kBase, vertex_register::kWorld,
        std::span(reinterpret_cast<const Vector4F*>(matrices.data()), 3 * matrices.size()));
  }

  // Draws a list, or its outline, from the device's buffers by a model vertex shader. False where it must be drawn
  // from memory instead.
  bool DrawByShader(Renderer& renderer, ModelRecord& model, const MeshRecords& records, int l, bool outline,
                    float width) {
    const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    const std::optional<int> group = ShaderGroupOf(renderer, model, list);
    if (!group) return false;
    // The vertex shader's number: the back end's digits of the lights, the fog, the shadow maps and the pass, and the
    // mesh's of its highlight, its normal map and its bone group. The program and the declaration are read from it;
    // what else it says reaches the program as constants.
    const bool bump = records.baseMaterial.normalMapLayers > 0;
    const int fogDigit = state.fog.enabled ? static_cast<int>(std::to_underlying(state.fog.mode)) : 0;
    const int number = (outline ? (fogDigit + 192) * 40 + (bump ? 160 : 0) : numbers_.vertex) + 320 * *group;
    const int numberedGroup = number / 320 % 3;
    const bool outlinePass = number / 3840 == 2;
    const ModelVertexKind kind = ModelVertexKind::FromIndex(list.buffer->kind);
    const bool bumped = number / 160 % 2 != 0 && kind.bump;
    IDirect3DVertexShader9* const ours = renderer.shaders.ModelVertex(renderer.device, numberedGroup, outlinePass);
    IDirect3DVertexShader9* vertex = ours;
    IDirect3DPixelShader9* userPixel = nullptr;
    if (!vertex || !BindUserShaders(vertex, userPixel)) return false;
    IDirect3DPixelShader9* pixel = nullptr;
    FogMode fog = static_cast<FogMode>(number / 40 % 4);
    bool perPixel = false;
    if (!userPixel) {
      // Where the light changes from one pixel to the next, the pair that lights each pixel, if the device has it, by
      // VL with the list's group (without the normal map where the vertices carry no tangent) and by PL.
      if (vertex == ours && !outline && LightsEachPixel(renderer, model, records)) {
        int perPixelVertex = numbers_.perPixelVertex + 8 * *group;
        if (ReadModelPerPixelVertexNumber(perPixelVertex).bump && !kind.bump) perPixelVertex -= 4;
        IDirect3DVertexShader9* const litVertex = renderer.shaders.ModelLitVertex(renderer.device, perPixelVertex);
        IDirect3DPixelShader9* const litPixel = renderer.shaders.ModelLitPixel(renderer.device, numbers_.perPixelPixel);
        if (litVertex && litPixel) {
          vertex = litVertex;
          pixel = litPixel;
          perPixel = true;
          fog = static_cast<FogMode>(ReadModelPerPixelVertexNumber(perPixelVertex).fog);
        }
      }
      if (!pixel) pixel = ModelPixelFor(renderer, outline);
      if (!pixel && !state.drawingIntoShadowMap) return false;
    }
    IDirect3DVertexDeclaration9* const declaration =
        renderer.declarations.For(ModelVertex{bumped, static_cast<Skinning>(numberedGroup), std::min(kind.slot, 2)});
    if (!declaration) return false;

    if (!outline) UseForm(renderer, model, records, Form::kShader, pixel, perPixel);
    if (outline && pixel) SetShaderOutlinePixels(renderer, pixel);
    // The fog as the number has it: the kinds with programs of their own have none.
    SetShaderConstants(renderer, records, records.material, outline, width, fog, !userPixel);
    if (userPixel) BindUserPixelShader(renderer, userPixel, outline);
    renderer.state.SetVertexDeclaration(declaration);
    renderer.state.SetVertexShader(vertex);
    const ModelTriangleList& own = model.lists[static_cast<std::size_t>(l)];
    IDirect3DVertexBuffer9* const ownVertices = VerticesOf(own.shape.vertices);
    renderer.state.SetVertexBuffer(ownVertices ? ownVertices : VerticesOf(list.buffer->vertices),
                                   static_cast<UINT>(list.buffer->stride));
    renderer.state.SetIndexBuffer(IndicesOf(list.buffer->indices));
    const INT baseVertex = ownVertices ? 0 : list.firstVertex;
    const int indexCount = static_cast<int>(outline ? list.outlineIndices.size() : list.indices.size());
    const int firstIndex = outline ? list.firstOutlineIndex : list.firstIndex;
    const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
    const ModelFrame& frame = model.frames[static_cast<std::size_t>(mesh.frame)];

    if (model.base->packDraw) {
      DrawPacked(renderer, model, l, baseVertex, indexCount, firstIndex);
      return true;
    }
    const bool relative = CameraRelative();
    std::vector<Matrix3x4TF> matrices;
    if (*group == 0) {
      matrices.push_back(ForDevice(frame.localToWorld, relative));
    } else {
      // A list whose bones do not fit the registers would read matrices that are not its own.
      if (list.bones.size() > kShaderMatrices) return true;
      for (int k = 0; k < static_cast<int>(list.bones.size()); ++k)
        matrices.push_back(ForDevice(ListBoneMatrix(model, l, k), relative));
    }
    SetMatrices(renderer, matrices);
    // The matrices above take the vertices into view space already.
    if (relative) renderer.scene.SetShaderViewMatrix(MatrixF::Identity());
    renderer.PrepareDraw(kModelLayers);
    renderer.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, static_cast<UINT>(list.vertexCount),
                                          static_cast<UINT>(firstIndex), static_cast<UINT>(indexCount / 3));
    if (relative) renderer.scene.SetShaderViewMatrix(state.transforms.view.single);
    return true;
  }

  // One draw a batch of as many instances as the list's pack count.
  static void DrawPacked(Renderer& renderer, const ModelRecord& model, int l, INT baseVertex, int indexCount,
                         int firstIndex) {
    const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    if (!PackedBatchesFit(list, static_cast<int>(kShaderMatrices))) return;
    ForEachPackedBatch(model, l, [&](int batch, std::span<const Matrix3x4TF> matrices) {
      SetMatrices(renderer, matrices);
      renderer.PrepareDraw(kModelLayers);
      renderer.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0,
                                            static_cast<UINT>(list.vertexCount * batch), static_cast<UINT>(firstIndex),
                                            static_cast<UINT>(indexCount / 3 * batch));
    });
  }

  void DrawList(Renderer& renderer, ModelRecord& model, const MeshRecords& records, int l) {
    ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    if (static_cast<int>(list.type) > 3 || list.indices.empty() || list.vertexCount <= 0) return;
    if (DrawByShader(renderer, model, records, l, false, 0)) return;
    const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
    if (mesh.texCoordSets > 6) return;  // the fixed-function vertex has no room for more
    UseForm(renderer, model, records, Form::kFixed);
    const ProcessorVertexLayout layout{mesh.texCoordSets};
    const auto draw = [&](const Matrix3x4TF* instance) {
      MatrixF world;
      TrackedVector<std::byte>* const vertices = AssembleVertices(model, l, records.Kind(), world, instance);
      renderer.scene.SetWorldMatrix(world);
      renderer.state.SetVertexShader(nullptr);
      renderer.state.SetFVF(layout.Fvf());
      renderer.PrepareDraw(kBaseLayer);
      renderer.device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(list.vertexCount),
                                              static_cast<UINT>(list.indices.size() / 3), list.indices.data(),
                                              D3DFMT_INDEX16, vertices->data(), static_cast<UINT>(layout.Size()));
      renderer.state.ForgetBuffers();
    };
    ForEachPlacement(model, list, mesh.frame, draw);
  }

  // Without shaders each packed instance of a rigid list is a draw of its own, placed by its own matrix; any other
  // list is drawn once (null).
  template <typename Draw>
  static void ForEachPlacement(const ModelRecord& model, const ModelBaseTriangleList& list, int frame, Draw draw) {
    const ModelBaseRecord& base = *model.base;
    if (!base.packDraw || list.type != ModelVertexType::kRigid) {
      draw(nullptr);
      return;
    }
    const auto stride = static_cast<std::size_t>(base.matricesPerInstance);
    std::size_t entry = static_cast<std::size_t>(frame) + static_cast<std::size_t>(base.boneMatrixCount);
    for (int j = 0; j < model.packInstanceCount && entry < model.packMatrices.size(); ++j, entry += stride)
      draw(&model.packMatrices[entry]);
  }

  // The blend of the mesh, or only its alpha test where the mesh keeps the device's blending.
  void SetBlend(Renderer& renderer, const BlendInfo& info) const {
    if (!keepsBlend_) {
      renderer.state.SetBlendInfo(info);
      return;
    }
    renderer.state.SetRenderState(D3DRS_ALPHATESTENABLE, info.alphaTest.has_value());
    if (!info.alphaTest) return;
    renderer.state.SetRenderState(D3DRS_ALPHAFUNC, std::to_underlying(info.alphaTest->comparison));
    renderer.state.SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(info.alphaTest->reference));
  }

  // The outline takes its mesh's alpha test, opacity and blend, and draws the faces turned away.
  void SetOutlineState(Renderer& renderer) {
    renderer.scene.SetLightingEnable(false);
    renderer.state.SetRasterizer(fill_, CullMode::kClockwise);
    renderer.state.SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    const BlendMode blend = OutlineBlendMode(blendMode_);
    SetBlend(renderer, {.alphaTest = blend_.alphaTest, .equation = BlendRowFor(blend).equation});
    StageProgram program{{.color = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE}, .alpha = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE}}};
    AddFactorStages(program, blend, factor_);
    renderer.state.SetStageProgram(program);
  }

  void DrawOutline(Renderer& renderer, ModelRecord& model, int l, const ModelMaterial& material, float width) {
    const ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    if (static_cast<int>(list.type) > 3 || list.outlineIndices.empty() || list.vertexCount <= 0) return;
    const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
    const MeshRecords records = ModelMeshRecords(model, list.mesh);
    if (form_ == Form::kNone) SetOutlineState(renderer);
    form_ = Form::kOutline;
    if (DrawByShader(renderer, model, records, l, true, width)) {
      renderer.state.SetRasterizer(fill_, cull_);
      return;
    }
    if (mesh.texCoordSets > 6) return;
    ForEachPlacement(model, list, mesh.frame, [&](const Matrix3x4TF* instance) {
      DrawOutlineAt(renderer, model, l, material, width, instance);
    });
  }

  void DrawOutlineAt(Renderer& renderer, ModelRecord& model, int l, const ModelMaterial& material, float width,
                     const Matrix3x4TF* instance) {
    ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    const ModelBaseMesh& mesh = model.base->meshes[static_cast<std::size_t>(list.mesh)];
    MatrixF world;
    // The normal pass may be off, so the vertices are made here too.
    const TrackedVector<std::byte>& vertices = *AssembleVertices(model, l, MaterialKind::kPlain, world, instance);
    const ProcessorVertexLayout layout{mesh.texCoordSets};
    const auto channel = [](float value) {
      return static_cast<D3DCOLOR>(std::clamp(static_cast<int>(value * 255), 0, 255));
    };
    const D3DCOLOR color = 0xFF000000 | channel(material.outlineColor.red) << 16 |
                           channel(material.outlineColor.green) << 8 | channel(material.outlineColor.blue);
    struct OutlineVertex {
      VectorF position;
      D3DCOLOR color;
    };
    // Kept with the list like its processor vertices, and written again by every outline.
    TrackedVector<std::byte>& outline = list.outlineVertices;
    outline.resize(static_cast<std::size_t>(list.vertexCount) * sizeof(OutlineVertex));
    for (int v = 0; v < list.vertexCount; ++v) {
      const std::byte* const at = vertices.data() + static_cast<std::size_t>(layout.Size() * v);
      Put(outline.data() + sizeof(OutlineVertex) * static_cast<std::size_t>(v),
          OutlineVertex{Get<VectorF>(at + layout.kPosition) + Get<VectorF>(at + layout.kNormal) * width, color});
    }
    SetOutlineState(renderer);
    renderer.scene.SetWorldMatrix(world);
    renderer.state.SetVertexShader(nullptr);
    renderer.state.SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    renderer.PrepareDraw(kBaseLayer);
    renderer.device->DrawIndexedPrimitiveUP(
        D3DPT_TRIANGLELIST, 0, static_cast<UINT>(list.vertexCount), static_cast<UINT>(list.outlineIndices.size() / 3),
        list.outlineIndices.data(), D3DFMT_INDEX16, outline.data(), sizeof(OutlineVertex));
    renderer.state.ForgetBuffers();
    renderer.state.SetRasterizer(fill_, cull_);
  }

  Form form_ = Form::kNone;
  std::array<IDirect3DBaseTexture9*, StageProgram::kMaxStages> stageTextures_{};  // of the last form, by slot
  bool specular_ = false;
  // Whether a toon material's programs take its hues from the brightness volume.
  bool hueFromVolume_ = false;
  FillMode fill_ = FillMode::kSolid;
  CullMode cull_ = CullMode::kNone;
  int anisotropy_ = 1;
  D3DCOLOR factor_ = 0xFFFFFFFF;
  ModelShaderNumbers numbers_;
  BlendMode blendMode_ = BlendMode::kNone;  // for the colours' arithmetic
  bool keepsBlend_ = false;
  BlendInfo blend_;
  Material colors_;
};

ModelPainter painter;

}  // namespace

void StartModelPainter() { SetModelDevice(&painter); }

void StopModelPainter() {
  ReleaseAllModelVertexBuffers();
  if (GetModelDevice() == &painter) SetModelDevice(nullptr);
}

}  // namespace varur::d3d9
