#include "media/d3d11/model_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "media/base/buffer.h"
#include "media/base/log.h"
#include "media/d3d11/backend.h"
#include "media/d3d11/handle_objects.h"
#include "media/d3d11/model_programs.h"
#include "media/d3d11/renderer.h"
#include "media/d3d11/scene_textures.h"
#include "media/graphics/camera.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_setup.h"
#include "media/graphics/lights.h"
#include "media/graphics/shading_terms.h"
#include "media/model/default_graphs.h"
#include "media/model/lit_shader_choice.h"
#include "media/model/mesh_material.h"
#include "media/model/model_system.h"
#include "media/model/packed_matrices.h"
#include "media/model/shader_choice.h"
#include "media/model/skinning.h"
#include "media/model/texture_coords.h"
#include "media/model/vertex_layouts.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

struct DeviceBuffer final : DeviceObject, TrackedObject {
  CountedPtr<ID3D11Buffer> buffer;
};

ID3D11Buffer* BufferOf(const std::unique_ptr<DeviceObject>& object) {
  return object ? static_cast<DeviceBuffer&>(*object).buffer.Get() : nullptr;
}

ID3D11ShaderResourceView* GraphView(int graph) {
  const GraphRecord* const record = LookupGraphRecord(graph);
  if (!record || record->image->pieces.empty()) return nullptr;
  const TextureObject* const object = ObjectOf(record->image->pieces.front());
  return object ? object->texture.View() : nullptr;
}

D3D11_FILTER FilterOf(TextureFilter filter) {
  switch (filter) {
    case TextureFilter::kPoint: return D3D11_FILTER_MIN_MAG_MIP_POINT;
    case TextureFilter::kAnisotropic: return D3D11_FILTER_ANISOTROPIC;
    default: return D3D11_FILTER_MIN_MAG_MIP_LINEAR;
  }
}

Matrix3x4TF ToFloat(const Matrix3x4TD& m) {
  Matrix3x4TF out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(m.m[i][j]);
  return out;
}

class ModelPainter final : public ModelDevice {
 public:
  ModelLayout Layout() const override { return ModelLayout::kDirect3D11; }
  bool TakesModelBuffers() const override { return CurrentRenderer() != nullptr; }

  std::unique_ptr<DeviceObject> CreateBuffer(BufferUse use, std::span<const std::byte> bytes, std::uint32_t) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer || bytes.empty()) return nullptr;
    const D3D11_BUFFER_DESC desc{static_cast<UINT>(bytes.size()), D3D11_USAGE_DEFAULT,
                                 use == BufferUse::kIndices ? D3D11_BIND_INDEX_BUFFER : D3D11_BIND_VERTEX_BUFFER};
    const D3D11_SUBRESOURCE_DATA data{bytes.data()};
    auto object = std::unique_ptr<DeviceBuffer>(new DeviceBuffer);
    // A failure is reported by the result alone; the next rebuild tries again.
    if (FAILED(renderer->device->CreateBuffer(&desc, &data, object->buffer.Out()))) return nullptr;
    return object;
  }

  bool UpdateBuffer(DeviceObject& buffer, std::span<const std::byte> bytes) override {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return false;
    const D3D11_BOX box{0, 0, 0, static_cast<UINT>(bytes.size()), 1, 1};
    renderer->Context().UpdateSubresource(static_cast<DeviceBuffer&>(buffer).buffer.Get(), 0, &box, bytes.data(), 0, 0);
    return true;
  }

  void SetupDrawState(const ModelRecord& model) override {
    Renderer* const renderer = Ready();
    if (!renderer) return;
    FlushDrawBatch();
    ApplyLightsToDevice();
    ApplyFogEnableToDevice();
    renderer->scene.SetFog(state.fog);
    if (!state.transforms.applied3D) ApplyPending3DTransforms(false);
    state.transforms.worldApplied = false;
    renderer->BindDrawTargets();
    renderer->state.SetDepthTest({model.zEnable, model.zWriteEnable, model.zFunction});
    fill_ = model.wireframe ? FillMode::kWireframe : FillMode::kSolid;
    depthBias_ = model.depthBias;
    anisotropy_ = std::clamp(model.maxAnisotropy, 1, D3D11_MAX_MAXANISOTROPY);
    state.settingsChanged = true;
  }

  void DrawMesh(ModelRecord& model, int meshIndex, int listIndex) override {
    Renderer* const renderer = Ready();
    if (!renderer) return;
    const MeshRecords records = ModelMeshRecords(model, meshIndex);
    if (!SetMaterial(*renderer, model, records)) return;
    BindTextures(*renderer, model, records.material, records.Kind());
    BindSurfaceMaps(*renderer, &model, &records.baseMaterial);
    EmptyUnnamedSlots(*renderer);
    BindUserTextures(*renderer);
    const std::optional<MatrixF> coords = ModelTextureMatrix(model, records.frame, records.material, true);
    renderer->scene.SetTextureCoordMatrix(coords.has_value(), coords.value_or(MatrixF::Identity()));

    ModelParams params = ParamsFor();
    if (!model.normalPassOff) DrawLists(*renderer, model, meshIndex, listIndex, params, false);

    if (!DrawsModelOutline(model, records)) return;
    params.outline.x = ModelOutlineWidth(records.frame, records.material);
    params.outlineColor = records.material.outlineColor;
    renderer->state.SetRasterizer({fill_, CullMode::kClockwise, depthBias_});
    // An outline reads no image of the mesh's: its first slot holds white, also for the user's shaders.
    renderer->state.SetTexture(0, GraphView(ModelNoTextureGraph(0)));
    DrawLists(*renderer, model, meshIndex, listIndex, params, true);
  }

  void EndDraw() override {
    if (Renderer* const renderer = CurrentRenderer()) {
      renderer->scene.SetWorldMatrix(state.transforms.world.single);
      renderer->scene.SetTextureCoordMatrix(state.transforms.useTextureCoord, state.transforms.textureCoord);
    }
    state.settingsChanged = true;
  }

  void SetPerPixelLighting(bool on) { perPixelLighting_ = on; }

  // The objects of the renderer that is going away.
  void Forget() {
    madeFor_ = nullptr;
    vertexFailureTold_ = {};
    pixelFailureTold_ = false;
  }

  int DrawLit(std::span<const LitVertex> vertices, int graph) {
    Renderer* const renderer = Ready();
    if (!renderer) return -1;
    FlushDrawBatch();
    ApplyLightsToDevice();
    if (!state.transforms.applied3D) ApplyPending3DTransforms(false);
    renderer->BindDrawTargets();
    const DepthSettings& depth = state.depth3D;
    renderer->state.SetDepthTest({depth.test, depth.write, depth.comparison});
    renderer->state.SetRasterizer({state.fillMode, state.cullMode, depth.bias});
    ID3D11ShaderResourceView* const view = graph >= 0 ? GraphView(graph) : nullptr;
    // The blend mode as for 2D drawing: a texture's alpha blends, a target with alpha takes the colour whole.
    DrawRequest request;
    if (view) {
      const GraphRecord& record = *LookupGraphRecord(graph);
      request.texture = record.image->pieces.front().texture.get();
      request.alpha = ChooseTextureAlpha(state, record.image->desc, true, false);
    }
    const DrawSetup setup = ChooseCurrentDrawSetup(request);
    renderer->state.SetBlend(setup.blend);
    renderer->state.SetTexture(0, view);
    renderer->state.SetSampler(0, {FilterFor(state.interpolation), state.samplers[0].u, state.samplers[0].v,
                                   state.samplers[0].w, state.maxAnisotropy});

    BindSurfaceMaps(*renderer, nullptr, nullptr);
    const LitShaderPair pair = ChooseLitShaders(LitInputs(*renderer, setup));
    const std::optional<LitVertexProgram> vertexProgram = DescribeLitVertexShader(pair.vertex);
    const std::optional<LitPixelProgram> pixelProgram = DescribeLitPixelShader(pair.pixel);
    if (!vertexProgram || !pixelProgram) return -1;
    ModelParams params = LitParams(*vertexProgram, *pixelProgram);
    params.modes[3] = view ? 1 : 0;
    params.ambientTerm = ModelAmbientTerm(state.material);
    renderer->scene.SetFog(state.fog);
    TransformConstants& transform = renderer->constants.transform.Edit();
    transform.vertexFlags = {1, 1, 1, 0};
    PixelBaseConstants pixel;
    pixel.factor = {1, 1, 1, setup.mode == BlendMode::kNone ? 1.0f : state.blend.param / 255.0f};
    pixel.colorOffset = ToColorF(state.colorOffset);
    pixel.alphaReference = setup.alphaTest ? static_cast<float>(setup.alphaTest->reference) / 255 : -1;
    pixel.alphaComparison = setup.alphaTest ? setup.alphaTest->comparison : Comparison::kAlways;
    // Set for what may draw without reading the texture's alpha or the depth.
    pixel.drawFlag = request.alpha == TextureAlpha::kIgnored && !depth.test ? 1.0f : 0.0f;
    renderer->constants.pixelBase.Set(pixel);
    if (!BindLitPrograms(*renderer)) return -1;
    UploadParams(*renderer, params);
    BindModelConstants(*renderer);
    renderer->Draw(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST, std::as_bytes(vertices), sizeof(LitVertex));
    state.settingsChanged = true;
    return 0;
  }

 private:
  Renderer* Ready() {
    Renderer* const renderer = CurrentRenderer();
    if (!renderer) return nullptr;
    if (madeFor_ != renderer) {
      Forget();
      madeFor_ = renderer;
      // Below feature level 10 there are too few interpolators for lighting by the pixel on request.
      if (renderer->device.FeatureLevel() < D3D_FEATURE_LEVEL_10_0) perPixelLighting_ = false;
    }
    return renderer;
  }

  static int FogModeNumber() { return state.fog.enabled ? static_cast<int>(state.fog.mode) : 0; }

  bool SetMaterial(Renderer& renderer, const ModelRecord& model, const MeshRecords& records) {
    const ModelBaseMesh& baseMesh = records.baseMesh;
    const ModelMaterial& material = records.material;
    const std::optional<Material> made = ModelMeshColors(records.mesh, material);
    if (!made) return false;
    const Material& colors = *made;
    state.globalAmbient = material.globalAmbient;
    renderer.scene.SetMaterial(colors, material.globalAmbient);
    ambientTerm_ = ModelAmbientTerm(colors);
    state.materialChanged = true;

    const CullMode cull = state.drawingIntoShadowMap ? CullMode::kNone : static_cast<CullMode>(baseMesh.cull);
    renderer.state.SetRasterizer({fill_, cull, depthBias_});
    // The plain shaders draw without blending. A number that names no mesh blend leaves the blending as it is.
    const std::optional<BlendMode> named =
        GetModelShaderSwitches().plainShaders ? BlendMode::kNone : ModelMeshBlendMode(model, records.mesh, material);
    if (named) renderer.state.SetBlend(BlendRowFor(*named).equation);
    const BlendMode blend = named.value_or(BlendMode::kNone);
    rule_ = ModelColorRule(blend);
    SetDrawColorOffsetRGB(material.colorOffset[0], material.colorOffset[1], material.colorOffset[2]);

    PixelBaseConstants pixel;
    pixel.factor = {1, 1, 1, ModelMeshFactorShare(records.mesh, material)};
    pixel.colorOffset = ToColorF(state.colorOffset);
    pixel.multiplyAlphaColor = model.multiplyAlpha ? 1.0f : 0.0f;
    if (material.alphaTest) {
      pixel.alphaReference = static_cast<float>(material.alphaTestReference) / 255;
      pixel.alphaComparison = static_cast<Comparison>(material.alphaTestFunction);
    } else {
      pixel.alphaReference = -1;
      pixel.alphaComparison = Comparison::kAlways;
    }
    renderer.constants.pixelBase.Set(pixel);

    const bool specular = baseMesh.useVertexSpecular || colors.specular.red > 1e-5f || colors.specular.green > 1e-5f ||
                          colors.specular.blue > 1e-5f;
    renderer.constants.transform.Edit().vertexFlags = {
        baseMesh.useVertexDiffuse ? 1.0f : 0.0f, baseMesh.useVertexSpecular ? 1.0f : 0.0f, specular ? 1.0f : 0.0f, 0};
    return true;
  }

  // A slot's sampler follows its texture; a slot without a model texture keeps the sampler it has.
  void BindTexture(Renderer& renderer, int slot, ID3D11ShaderResourceView* view, const ModelTexture* texture) {
    renderer.state.SetTexture(slot, view);
    named_ |= 1U << slot;
    if (view) filled_ |= 1U << slot;
    if (texture) SetTextureSampler(renderer, slot, *texture);
  }
  void SetTextureSampler(Renderer& renderer, int slot, const ModelTexture& texture) const {
    renderer.state.SetSampler(
        slot, {FilterOf(texture.filter), texture.addressU, texture.addressV, TextureAddress::kClamp, anisotropy_});
  }

  // The slots of the mesh's textures that its material names nothing for are left empty, also for the user's shaders.
  void EmptyUnnamedSlots(Renderer& renderer) const {
    for (int slot = 0; slot < kModelTextureSlots; ++slot)
      if ((named_ & (1U << slot)) == 0) renderer.state.SetTexture(slot, nullptr);
  }

  void BindTextures(Renderer& renderer, const ModelRecord& model, const ModelMaterial& material, MaterialKind kind) {
    const auto textureOf = [&](int index) -> const ModelTexture* {
      return index >= 0 && static_cast<std::size_t>(index) < model.textures.size()
                 ? &model.textures[static_cast<std::size_t>(index)]
                 : nullptr;
    };
    named_ = 0;
    filled_ = 0;
    // A layer whose graph has no record leaves its slot empty, and the programs draw as if it had no texture.
    textured_ = false;
    if (material.diffuseLayers > 0) {
      ID3D11ShaderResourceView* const diffuse = GraphView(ModelTextureGraph(model, material.diffuseTextures[0]));
      BindTexture(renderer, 0, diffuse, textureOf(material.diffuseTextures[0]));
      textured_ = diffuse != nullptr;
    } else {
      BindTexture(renderer, 0, GraphView(ModelNoTextureGraph(0)), nullptr);
    }
    secondLayer_ = 0;
    if (material.diffuseLayers > 1) {
      ID3D11ShaderResourceView* const layer = GraphView(ModelTextureGraph(model, material.diffuseTextures[1]));
      BindTexture(renderer, 7, layer, textureOf(material.diffuseTextures[1]));
      if (layer) secondLayer_ = static_cast<int>(material.diffuseBlends[1]) + 1;
    }
    specularMap_ = false;
    if (material.specularMapLayers > 0) {
      ID3D11ShaderResourceView* const map = GraphView(ModelTextureGraph(model, material.specularMapTexture));
      BindTexture(renderer, 2, map, textureOf(material.specularMapTexture));
      specularMap_ = map != nullptr;
    } else {
      BindTexture(renderer, 2, GraphView(ModelNoTextureGraph(0)), nullptr);
    }
    sphereMap_ = 0;
    if (!IsToon(kind)) return;

    // Any toon material may name a sphere map; only a shaded one reflects it, added or multiplied.
    if (material.sphereMapTexture >= 0) {
      ID3D11ShaderResourceView* const sphere = GraphView(ModelSphereMapGraph(model, material));
      BindTexture(renderer, 5, sphere, textureOf(material.sphereMapTexture));
      if (sphere && kind == MaterialKind::kToonShaded && (material.sphereMapBlend == 1 || material.sphereMapBlend == 2))
        sphereMap_ = material.sphereMapBlend;
    }
    // A gradation of the model's is read as its texture says. The default gradations clamp: whatever sampler an
    // earlier draw left in their slots would otherwise decide how their ends are read.
    const auto gradation = [&](int slot, int index, bool shaded) {
      if (index >= 0) {
        BindTexture(renderer, slot, GraphView(ModelTextureGraph(model, index)), textureOf(index));
        return;
      }
      // A shaded toon material without a diffuse gradation is shaded by its light alone.
      BindTexture(renderer, slot, GraphView(shaded ? ModelNoTextureGraph(0) : ModelDefaultToonGraph(index)), nullptr);
      renderer.state.SetSampler(slot, {D3D11_FILTER_MIN_MAG_MIP_LINEAR});
    };
    gradation(3, material.toonDiffuseTexture, kind == MaterialKind::kToonShaded);
    gradation(4, material.toonSpecularTexture, false);
    // A colour's hue at full brightness, for the toon shading of each pixel.
    ID3D11ShaderResourceView* const volume = MaxBrightnessVolume(renderer);
    BindTexture(renderer, 6, volume, nullptr);
    renderer.state.SetSampler(6, {D3D11_FILTER_MIN_MAG_MIP_LINEAR});
    volumeBound_ = volume != nullptr;
  }

  // With the user-shader switch on, the DrawState's user textures take the place of the mesh's in their slots, read
  // as the DrawState's samplers say. Beyond the mesh's own slots, those up to the last user texture set are emptied
  // where no texture takes them.
  void BindUserTextures(Renderer& renderer) {
    if (!GetModelShaderSwitches().userShaders) return;
    int last = -1;
    for (int slot = 0; slot < kSamplerCount; ++slot) {
      const int handle = state.userShaders.textures[static_cast<std::size_t>(slot)];
      if (handle == 0) continue;
      for (int gap = std::max(kModelTextureSlots, last + 1); gap < slot; ++gap) renderer.state.SetTexture(gap, nullptr);
      last = slot;
      ID3D11ShaderResourceView* view = GraphView(handle);
      if (!view) {
        const ShadowMapRecord* const map = GetShadowMapHandleObject(handle);
        const TextureObject* const object = map ? ObjectOf(*map) : nullptr;
        view = object ? object->texture.View() : nullptr;
      }
      if (!view) {
        if (slot >= kModelTextureSlots) renderer.state.SetTexture(slot, nullptr);
        continue;
      }
      const SamplerAddress& address = state.samplers[static_cast<std::size_t>(slot)];
      renderer.state.SetTexture(slot, view);
      filled_ |= 1U << slot;
      renderer.state.SetSampler(slot, {FilterFor(state.interpolation), address.u, address.v, address.w, anisotropy_});
      // The programs read the diffuse slot only where something stands in it, and work a toon material's hues out
      // themselves where the brightness volume's slot is taken.
      if (slot == 0) textured_ = true;
      if (slot == 6) volumeBound_ = false;
    }
  }

  // The shadow maps in use, unless one is being drawn into, and for a model's mesh its material's normal map.
  void BindSurfaceMaps(Renderer& renderer, const ModelRecord* model, const ModelBaseMaterial* material) {
    normalMap_ = false;
    if (model && material && material->normalMapLayers > 0) {
      const int index = material->normalMapTexture;
      if (ID3D11ShaderResourceView* const map = GraphView(ModelTextureGraph(*model, index))) {
        const bool known = index >= 0 && static_cast<std::size_t>(index) < model->textures.size();
        BindTexture(renderer, 1, map, known ? &model->textures[static_cast<std::size_t>(index)] : nullptr);
        normalMap_ = true;
      }
    }
    shadowed_ = state.shadowMapCount != 0 && !state.drawingIntoShadowMap;
    if (!shadowed_) return;
    BindShadowMaps(renderer);
    for (int slot = kFirstShadowMapSlot; slot < kFirstShadowMapSlot + kShadowMapSlots; ++slot) named_ |= 1U << slot;
  }
  std::array<int, 4> SurfaceParams(ColorRule rule) const {
    return {normalMap_ ? 1 : 0, shadowed_ ? 1 : 0, state.drawingIntoShadowMap ? 1 : 0, static_cast<int>(rule)};
  }

  // What does not depend on the list; the shader choice fills in the rest for each.
  ModelParams ParamsFor() const {
    ModelParams params;
    params.modes[3] = textured_ ? 1 : 0;
    params.ambientTerm = ambientTerm_;
    params.surface = SurfaceParams(rule_);
    return params;
  }

  // The slot numbers of the table for one list; the per-pixel pair where it is taken.
  std::pair<ModelShaderPair, bool> ChooseShaders(const Renderer& renderer, const MeshRecords& records, int vertexType,
                                                 bool outline) const {
    ModelShaderInputs in = ModelMaterialShaderInputs(vertexType, records.baseMaterial, records.material);
    in.outline = outline;
    in.lighting = renderer.scene.IsLightingEnabled();
    in.fog = FogModeNumber();
    for (int slot = 0; slot < kLightSlots; ++slot) {
      const LightType type = renderer.scene.EnabledLightType(slot);
      in.lights += type != LightType::kUnset ? 1 : 0;
      if (slot < 3) in.firstLights[static_cast<std::size_t>(slot)] = type;
    }
    const ModelShaderChoice choice = ChooseModelShaders(in);
    const bool perPixel = TakesPerPixelPair(choice, static_cast<int>(GetDeviceLights().size()), perPixelLighting_);
    return {perPixel ? choice.perPixel : choice.perVertex, perPixel};
  }

  // The constants that tell the programs what their slots mean.
  void ApplyPrograms(const Renderer& renderer, const ModelVertexProgram& vertex, const ModelPixelProgram& pixel,
                     ModelParams& params) const {
    const bool plain = pixel.role == ModelPixelRole::kPlain;
    const bool perPixel = vertex.role == ModelVertexRole::kPerPixel && !plain;
    // A normal map and shadows change the light from one pixel to the next, so their programs light each pixel
    // whatever their group.
    const bool surfaced = (vertex.bump && normalMap_) || (vertex.shadowMaps && shadowed_);
    params.modes[0] = vertex.role == ModelVertexRole::kPerVertex ? (surfaced ? 2 : 1) : perPixel ? 2 : 0;
    params.modes[1] = pixel.kind == 1 || pixel.kind == 2 ? pixel.kind : 0;
    params.modes[2] =
        vertex.role == ModelVertexRole::kOutline || vertex.role == ModelVertexRole::kOutlineIntoShadowMap ? 1 : 0;
    params.fogMode[0] = vertex.fog;
    // Each vertex is lit by the first three lights, each pixel by as many as its program takes.
    for (int slot = 0; slot < kLightSlots; ++slot) {
      LightType type = LightType::kUnset;
      if (vertex.role == ModelVertexRole::kPerVertex && slot < 3) type = vertex.lights[static_cast<std::size_t>(slot)];
      if (perPixel && slot < pixel.lights) type = renderer.scene.EnabledLightType(slot);
      params.lightTypes[static_cast<std::size_t>(slot / 4)][static_cast<std::size_t>(slot % 4)] =
          static_cast<int>(type);
    }
    // A layer or a sphere map whose image is missing is left out.
    const int sphere = pixel.sphere == 2 ? 1 : pixel.sphere == 1 ? 2 : 0;
    params.layers = {pixel.layer != 0 && secondLayer_ != 0 ? pixel.layer : 0, specularMap_ && !plain ? 1 : 0,
                     sphere == sphereMap_ ? sphere : 0, 0};
    // An empty gradation slot reads nothing; the programs are told so rather than left to what the device reads there.
    const int gradations = ((filled_ & (1U << 3)) != 0 ? 1 : 0) | ((filled_ & (1U << 4)) != 0 ? 2 : 0);
    params.toon = {pixel.toonMultiplied ? 1 : 0, pixel.toonSpecularAdded ? 1 : 0, volumeBound_ ? 1 : 0, gradations};
  }

  // Chooses, binds and describes the programs of one list. The input layout is always that of the table's vertex
  // program of the list's group, which a user's vertex shader reads too.
  bool BindListShaders(Renderer& renderer, const MeshRecords& records, int vertexType, VertexType layout, bool outline,
                       ModelParams& params) {
    const auto [pair, perPixel] = ChooseShaders(renderer, records, vertexType, outline);
    const std::optional<ModelVertexProgram> vertex = DescribeModelVertexShader(pair.vertex);
    const std::optional<ModelPixelProgram> pixel = DescribeModelPixelShader(pair.pixel);
    if (!vertex || !pixel) return false;
    ApplyPrograms(renderer, *vertex, *pixel, params);
    const UserPrograms user = UserShaderPrograms();
    const bool outlining =
        vertex->role == ModelVertexRole::kOutline || vertex->role == ModelVertexRole::kOutlineIntoShadowMap;
    const EmbeddedShader vertexCode = ModelVertexCode(vertex->group, vertex->bump, outlining);
    ID3D11VertexShader* const ours = renderer.shaders.Vertex(vertexCode);
    if (!ours && !std::exchange(vertexFailureTold_[static_cast<std::size_t>(vertexCode.number)], true))
      AddLogTextU16(perPixel ? u"Model_D3D11_ShaderSetup で頂点シェーダーの作成に失敗しました その１\n"
                             : u"Model_D3D11_ShaderSetup で頂点シェーダーの作成に失敗しました その２\n");
    ID3D11PixelShader* const ourPixel =
        user.pixel
            ? nullptr
            : ModelPixelShader(renderer,
                               perPixel ? u"Model_D3D11_ShaderSetup でピクセルシェーダーの作成に失敗しました その１\n"
                                        : u"Model_D3D11_ShaderSetup でピクセルシェーダーの作成に失敗しました その２\n");
    ID3D11InputLayout* const inputs = ours ? renderer.shaders.Layout(layout, vertexCode) : nullptr;
    if (!ours || !inputs || (!user.pixel && !ourPixel)) return false;
    renderer.state.SetInputLayout(inputs);
    renderer.state.SetShaders(user.vertex ? user.vertex : ours, user.pixel ? user.pixel : ourPixel, user.geometry);
    return true;
  }

  // Each failure is told once, as `failure`: the store gives null for that shader from then on.
  ID3D11PixelShader* ModelPixelShader(Renderer& renderer, const char16_t* failure) {
    ID3D11PixelShader* const pixel = renderer.shaders.Pixel(ModelPixelCode());
    if (!pixel && !std::exchange(pixelFailureTold_, true)) AddLogTextU16(failure);
    return pixel;
  }

  // What the table's entries mean for a lit draw now.
  static LitShaderInputs LitInputs(const Renderer& renderer, const DrawSetup& setup) {
    LitShaderInputs in{.drawingIntoShadowMap = state.drawingIntoShadowMap,
                       .lighting = renderer.scene.IsLightingEnabled(),
                       .fog = FogModeNumber(),
                       .shadowMaps = state.shadowMapCount != 0,
                       .rule = setup.rule,
                       .alphaTest = setup.alphaTest && setup.alphaTest->comparison != Comparison::kGreater,
                       .enabledLights = static_cast<int>(GetDeviceLights().size())};
    for (int slot = 0; slot < kLightSlots; ++slot)
      in.lights[static_cast<std::size_t>(slot)] = renderer.scene.EnabledLightType(slot);
    return in;
  }

  // The model programs carry out every entry of the lit table. An entry that lights each vertex and reads the shadow
  // maps lights its three lights by the pixel, where each light's shadow falls.
  static ModelParams LitParams(const LitVertexProgram& vertex, const LitPixelProgram& pixel) {
    ModelParams params;
    const auto setLight = [&](std::size_t slot, LightType type) {
      params.lightTypes[slot / 4][slot % 4] = static_cast<int>(type);
    };
    switch (vertex.role) {
      case LitRole::kPerPixel:
        params.modes[0] = 2;
        for (std::size_t slot = 0; slot < pixel.lights.size(); ++slot) setLight(slot, pixel.lights[slot]);
        break;
      case LitRole::kPerVertex:
        params.modes[0] = pixel.shadowMaps ? 2 : 1;
        for (std::size_t slot = 0; slot < vertex.lights.size(); ++slot) setLight(slot, vertex.lights[slot]);
        break;
      default: break;
    }
    params.fogMode[0] = vertex.fog;
    params.surface = {0, pixel.shadowMaps ? 1 : 0, pixel.role == LitRole::kIntoShadowMap ? 1 : 0,
                      static_cast<int>(pixel.rule)};
    return params;
  }

  // Each refusal is told, at every draw that it stops.
  static bool BindLitPrograms(Renderer& renderer) {
    const EmbeddedShader vertex = ModelVertexCode(3, false, false);
    if (!renderer.shaders.Vertex(vertex)) {
      AddLogTextU16(u"Graphics_D3D11_Shader_Normal3DDraw_Setup で頂点シェーダーの作成に失敗しました\n");
      return false;
    }
    ID3D11PixelShader* const pixel = renderer.shaders.Pixel(ModelPixelCode());
    if (!pixel) {
      AddLogTextU16(u"Graphics_D3D11_Shader_Normal3DDraw_Setup でピクセルシェーダーの作成に失敗しました\n");
      return false;
    }
    return renderer.BindShaders(VertexType::kLit3D, vertex, pixel);
  }

  static void UploadParams(Renderer& renderer, const ModelParams& params) {
    renderer.constants.modelParams.Set(params);
  }

  // The bones go into the renderer's model-matrix constants, which a user's vertex shader reads too.
  static void BindModelConstants(Renderer& renderer) {
    ID3D11Buffer* const params = renderer.constants.modelParams.Upload(renderer.Context());
    renderer.Context().VSSetConstantBuffers(4, 1, &params);
    renderer.Context().PSSetConstantBuffers(4, 1, &params);
  }

  static void UploadBones(Renderer& renderer, std::span<const Matrix3x4TF> matrices) {
    if (!matrices.empty()) std::ranges::copy(matrices, renderer.constants.modelMatrices.Edit().begin());
  }

  void Issue(Renderer& renderer, int indexCount, int firstIndex, int baseVertex) {
    renderer.constants.Commit(renderer.Context(), renderer.state);
    BindModelConstants(renderer);
    renderer.Context().DrawIndexed(static_cast<UINT>(indexCount), static_cast<UINT>(firstIndex), baseVertex);
    ++state.drawCallCount;
  }

  // The processor skins a free-bone list once per mesh draw, for both passes, into the list's own copy of its
  // vertices, which is made at its first draw and kept.
  // False when there was no memory for it: the list is then left out rather than drawn as it was before.
  bool SkinOnProcessor(Renderer& renderer, const ModelRecord& model, int l) {
    ModelBaseTriangleList& list = model.base->lists[static_cast<std::size_t>(l)];
    const int stride = list.buffer->stride;
    TrackedBuffer<SkinnedVertex> skinned;
    if (!skinned.Allocate(static_cast<std::size_t>(list.vertexCount))) return false;
    try {
      list.processorVertices.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(list.vertexCount));
    } catch (const std::bad_alloc&) {
      return false;
    }
    SkinListVertices(model, l, {skinned.data(), skinned.size()},
                     model.lists[static_cast<std::size_t>(l)].shape.positions);
    const ModelVertexKind kind = ModelVertexKind::FromIndex(list.buffer->kind);
    std::byte* const bytes = list.processorVertices.data();
    for (int v = 0; v < list.vertexCount; ++v) {
      const SkinnedVertex& vertex = skinned.data()[v];
      ModelVertexSource source = ModelVertexSourceOf(*model.base, list, v, 0, vertex.position);
      source.normal.normal = vertex.normal;
      WriteModelVertex(ModelLayout::kDirect3D11, kind, source, bytes + static_cast<std::size_t>(v * stride));
    }
    const D3D11_BOX box{static_cast<UINT>(list.firstVertex * stride),
                        0,
                        0,
                        static_cast<UINT>((list.firstVertex + list.vertexCount) * stride),
                        1,
                        1};
    renderer.Context().UpdateSubresource(BufferOf(list.buffer->vertices), 0, &box, bytes, 0, 0);
    return true;
  }

  void DrawLists(Renderer& renderer, ModelRecord& model, int meshIndex, int listIndex, ModelParams& params,
                 bool outline) {
    const ModelBaseRecord& base = *model.base;
    const ModelBaseMesh& baseMesh = base.meshes[static_cast<std::size_t>(meshIndex)];
    const int frameIndex = baseMesh.frame;
    const ModelFrame& frame = model.frames[static_cast<std::size_t>(frameIndex)];
    const MeshRecords records = ModelMeshRecords(model, meshIndex);
    renderer.state.SetTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);

    for (int i = 0; i < baseMesh.listCount; ++i) {
      if (listIndex >= 0 && i != listIndex) continue;
      const int l = baseMesh.firstList + i;
      const ModelBaseTriangleList& list = base.lists[static_cast<std::size_t>(l)];
      ModelTriangleList& own = model.lists[static_cast<std::size_t>(l)];
      if (!list.buffer || !list.buffer->vertices || static_cast<int>(list.type) > 3) continue;
      const int indexCount = static_cast<int>(outline ? list.outlineIndices.size() : list.indices.size());
      if (indexCount == 0) continue;
      const int firstIndex = outline ? list.firstOutlineIndex : list.firstIndex;

      const ModelVertexKind kind = ModelVertexKind::FromIndex(list.buffer->kind);
      const VertexType type = static_cast<VertexType>(std::to_underlying(VertexType::kModel) +
                                                      static_cast<int>(kind.group) + (kind.bump ? 3 : 0));
      // A rigid list of a packed model is drawn by the four-bone programs, one matrix an instance.
      const bool packed = base.packDraw && list.type != ModelVertexType::kFreeBone;
      const int shaderType = packed && list.type == ModelVertexType::kRigid ? 1 : static_cast<int>(list.type);
      if (!BindListShaders(renderer, records, shaderType, type, outline, params)) continue;
      UploadParams(renderer, params);
      renderer.state.SetIndexBuffer(BufferOf(list.buffer->indices), DXGI_FORMAT_R16_UINT);
      ID3D11Buffer* const vertices =
          own.shape.vertices ? BufferOf(own.shape.vertices) : BufferOf(list.buffer->vertices);
      const int baseVertex = own.shape.vertices ? 0 : list.firstVertex;
      renderer.state.SetVertexBuffer(vertices, static_cast<UINT>(list.buffer->stride));

      if (packed) {
        DrawPacked(renderer, model, l, indexCount, firstIndex, baseVertex);
        continue;
      }
      const bool relative = CameraRelative();
      switch (list.type) {
        case ModelVertexType::kRigid:
          renderer.constants.transform.Edit().world = ForDevice(frame.localToWorld, relative);
          break;
        case ModelVertexType::kFreeBone:
          renderer.constants.transform.Edit().world = MatrixToMatrix3x4T(MatrixF::Identity());
          if ((!outline || model.normalPassOff) && !SkinOnProcessor(renderer, model, l)) continue;
          break;
        default: {
          // A list whose bones do not fit the buffer would read matrices that are not its own.
          if (list.bones.size() > static_cast<std::size_t>(kModelMatrixCount)) continue;
          std::vector<Matrix3x4TF> bones;
          bones.reserve(list.bones.size());
          for (int k = 0; k < static_cast<int>(list.bones.size()); ++k)
            bones.push_back(ForDevice(ListBoneMatrix(model, l, k), relative));
          UploadBones(renderer, bones);
        }
      }
      // The matrices above take the vertices into view space already.
      const bool viewless = relative && list.type != ModelVertexType::kFreeBone;
      if (viewless) renderer.constants.transform.Edit().view = MatrixToMatrix3x4T(MatrixF::Identity());
      Issue(renderer, indexCount, firstIndex, baseVertex);
      if (viewless) renderer.constants.transform.Edit().view = MatrixToMatrix3x4T(state.transforms.view.single);
    }
  }

  // With the double-precision switch the world and bone matrices are taken into view space on the processor, in
  // doubles, so that a model far from the origin keeps its precision near the camera; not while shadow maps are in
  // use, whose matrices start from world space.
  static bool CameraRelative() {
    return state.doublePrecisionMatrices && std::ranges::none_of(state.shadowMaps, [](int map) { return map != 0; });
  }

  static Matrix3x4TF ForDevice(const Matrix3x4TD& matrix, bool cameraRelative) {
    if (!cameraRelative) return ToFloat(matrix);
    return ToFloat(MultiplyMatrix3x4TD(matrix, MatrixToMatrix3x4T(state.transforms.view.exact)));
  }

  void DrawPacked(Renderer& renderer, const ModelRecord& model, int l, int indexCount, int firstIndex, int baseVertex) {
    // Lists of more matrices than a draw can take are left out.
    if (!PackedBatchesFit(model.base->lists[static_cast<std::size_t>(l)], kModelMatrixCount)) return;
    ForEachPackedBatch(model, l, [&](int batch, std::span<const Matrix3x4TF> matrices) {
      UploadBones(renderer, matrices);
      Issue(renderer, indexCount * batch, firstIndex, baseVertex);
    });
  }

  // The slots of a mesh's own textures: its images and maps, the toon layers and the shadow maps.
  static constexpr int kModelTextureSlots = 11;
  static constexpr int kShadowMapSlots = 3;

  Renderer* madeFor_ = nullptr;
  unsigned named_ = 0;   // the slots that the mesh's material has set, by bit
  unsigned filled_ = 0;  // those of them, and of the user's textures, that hold a view
  std::array<bool, kModelVertexPrograms> vertexFailureTold_{};
  bool pixelFailureTold_ = false;
  FillMode fill_ = FillMode::kSolid;
  int depthBias_ = 0;
  int anisotropy_ = 1;
  bool textured_ = false;
  int secondLayer_ = 0;
  bool specularMap_ = false;
  int sphereMap_ = 0;  // its blend, 0 for none
  bool normalMap_ = false;
  bool shadowed_ = false;  // shadow maps in use and bound
  bool volumeBound_ = false;
  bool perPixelLighting_ = false;
  ColorF ambientTerm_;
  ColorRule rule_ = ColorRule::kPlain;
};

ModelPainter painter;

}  // namespace

void StartModelPainter() { SetModelDevice(&painter); }

void StopModelPainter() {
  ReleaseAllModelVertexBuffers();
  painter.Forget();
  if (GetModelDevice() == &painter) SetModelDevice(nullptr);
}

void SetModelPerPixelLighting(bool on) { painter.SetPerPixelLighting(on); }

int DrawLitVertices(std::span<const LitVertex> vertices, int graph) { return painter.DrawLit(vertices, graph); }

}  // namespace varur::d3d11
