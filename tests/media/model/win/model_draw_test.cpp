// Models and lit vertices drawn by the real devices, probed where the geometry and the lighting put their pixels.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "media/d3d11/model_painter.h"
#include "media/d3d11/model_programs.h"
#include "media/d3d11/shader_store.h"
#include "media/d3d9/backend.h"
#include "media/d3d9/device.h"
#include "media/d3d9/handle_objects.h"
#include "media/d3d9/model_stages.h"
#include "media/d3d9/renderer.h"
#include "media/d3d9/shaders.h"
#include "media/graphics/backend.h"
#include "media/graphics/camera.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_shape.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/draw_target.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/lights.h"
#include "media/graphics/mask_screen.h"
#include "media/graphics/shader.h"
#include "media/graphics/system.h"
#include "media/graphics/win/refused_shaders.h"
#include "media/model/default_graphs.h"
#include "media/model/draw_params.h"
#include "media/model/model_system.h"
#include "media/model/pending_draw.h"
#include "media/model/shader_choice.h"
#include "media/model/vertex_buffers.h"
#include "media/model/vertex_layouts.h"
#include "support/log_capture/log_capture.h"
#include "support/model_records/model_fixture.h"
#include "user_shaders.h"

namespace varur {
namespace {

constexpr Size kScreen{160, 120};
constexpr float kHalf = 10;  // of the quad, in world units

struct Camera {
  VectorF towards;  // from the scene to the eye
};

VectorF ToFloat(VectorD v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

class ModelDrawing : public testing::TestWithParam<GraphicsApi> {
 protected:
  ModelDrawing() {
    ResetCameraForTarget(kScreen);
    const VectorD eye = UnprojectScreenToWorldD({80, 60, 0});
    const VectorD farther = UnprojectScreenToWorldD({80, 60, 1});
    camera_.towards = ToFloat(NormalizeVectorD(eye - farther));
    // Where the plane z = 0 meets the middle of the screen.
    const double along = -eye.z / (farther.z - eye.z);
    centre_ = ToFloat(eye + (farther - eye) * along);
    SetLight(camera_.towards * -1.0f);
    SetUseLightingFlag(false);
  }
  ~ModelDrawing() override { SetUseLightingFlag(true); }

  // The default light, shining along `direction`.
  void SetLight(VectorF direction) {
    LightRecord& light = *LookupLight(GetDefaultLight());
    light.params.direction = NormalizeVectorF(direction);
    light.params.diffuse = {1, 1, 1, 1};
    light.params.specular = {0, 0, 0, 0};
    light.changed = true;
    GetDrawState().lightsChanged = true;
  }

  // A square facing the camera around the world's origin, whose one material is `diffuse`.
  ModelRecord& MakeQuad(ColorF diffuse, ModelVertexType type = ModelVertexType::kRigid, bool shaped = false,
                        int made = -1) {
    base_ = made >= 0 ? made : test::MakeBase({-1}, 1, 4);
    ModelBaseRecord& base = *LookupModelBase(base_);
    ModelBaseFrame& frame = base.frames[0];
    frame.noBox = true;
    frame.normals[0] = {camera_.towards, {1, 0, 0}, {0, 1, 0}};
    const VectorF corners[] = {{-kHalf, -kHalf, 0}, {kHalf, -kHalf, 0}, {kHalf, kHalf, 0}, {-kHalf, kHalf, 0}};
    ModelBaseTriangleList& list = base.lists[0];
    list.type = type;
    list.indices = {0, 1, 2, 0, 2, 3};
    for (int v = 0; v < 4; ++v) {
      frame.positions[static_cast<std::size_t>(v)] = corners[v];
      list.positions[static_cast<std::size_t>(v)] = {corners[v], camera_.towards, {1}, {0}};
    }
    if (type != ModelVertexType::kRigid) list.bones = {1, 0};
    if (type == ModelVertexType::kFreeBone) {
      list.maxInfluences = 2;
      for (int v = 0; v < 4; ++v) list.influences.insert(list.influences.end(), {{1, 1}, {-1, 0}});
    }
    if (shaped) {
      base.meshes[0].shapeTarget = true;
      frame.shapes.push_back({0, 1});
      ModelShapeMesh moved{0, {}};
      for (int v = 0; v < 4; ++v) moved.vertices.push_back({v, {30, 0, 0}});
      base.shapeMeshes.push_back(moved);
    }
    ModelRecord& model = test::MakeModel(base_, {-1});
    model.zEnable = model.zWriteEnable = false;
    model.materials[0].diffuse = diffuse;
    // The vertices store the material's colour too, which is what an unlit draw from memory shows.
    const auto byte = [](float c) { return static_cast<std::uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); };
    for (MeshVertex& vertex : base.meshes[0].vertices)
      vertex.diffuse =
          byte(diffuse.alpha) << 24 | byte(diffuse.red) << 16 | byte(diffuse.green) << 8 | byte(diffuse.blue);
    if (shaped) {
      // As whatever sets a rate would mark it.
      model.frames[0].shapeStates[0] = {ShapeRateKind::kOwn, 1};
      model.shapeRefresh = model.frames[0].shapeChanged = true;
    }
    model.frames[0].localToWorld = {{{1, 0, 0, centre_.x}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}};
    if (type != ModelVertexType::kRigid) {
      model.boneMatrices = {{{{1, 0, 0, centre_.x}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}},
                            {{{1, 0, 0, centre_.x + 30}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}}};
      model.frames[0].bonePointers = {0, 1};
    }
    EXPECT_EQ(SetupModelBaseVertexBuffers(base_, 0, false), 0);
    return model;
  }

  // A white toon square with a red outline, whose normals point out of its corners: the outline pass leaves out what
  // faces the camera the other way.
  ModelRecord& MakeOutlinedQuad() {
    ModelRecord& model = MakeQuad({1, 1, 1, 1});
    ModelBaseRecord& base = *LookupModelBase(base_);
    base.materials[0].kind = MaterialKind::kToon;
    ModelBaseFrame& frame = base.frames[0];
    frame.normals.resize(4);
    for (int v = 0; v < 4; ++v) {
      const VectorF corner = frame.positions[static_cast<std::size_t>(v)];
      const VectorF out = NormalizeVectorF({corner.x, corner.y, 0});
      frame.normals[static_cast<std::size_t>(v)].normal = out;
      base.meshes[0].vertices[static_cast<std::size_t>(v)].normal = v;
      base.lists[0].positions[static_cast<std::size_t>(v)].normal = out;
    }
    base.lists[0].outlineIndices = base.lists[0].indices;
    ReleaseAllModelVertexBuffers();
    RebuildAllModelVertexBuffers(false);
    model.materials[0].outlineColor = {1, 0, 0, 1};
    return model;
  }

  // A second list in the outlined square's mesh: a copy of the square `shift` to the right, of the same vertices.
  void AddOutlinedList(ModelRecord& model, float shift) {
    ReleaseAllModelVertexBuffers();
    ModelBaseRecord& base = *LookupModelBase(base_);
    ModelBaseTriangleList copy = base.lists[0];
    for (PositionRecord& record : copy.positions) record.position.x += shift;
    base.lists.push_back(copy);
    base.meshes[0].listCount = 2;
    model.lists.resize(2);
    model.lists[1].positions = copy.positions;
    RebuildAllModelVertexBuffers(false);
  }

  // Texture coordinates across the square in each of its first `sets` sets, from (0, 0) at its lower left to (1, 1),
  // and a texture of the Model for each graph; the device's copy of the vertices is made again to hold them.
  void TextureQuad(ModelRecord& model, int sets, std::initializer_list<int> graphs) {
    ModelBaseRecord& base = *LookupModelBase(base_);
    const std::array<float, 2> uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    base.meshes[0].texCoordSets = sets;
    for (int v = 0; v < 4; ++v) {
      auto& coords = base.meshes[0].vertices[static_cast<std::size_t>(v)].texCoords;
      for (int set = 0; set < sets; ++set) coords[static_cast<std::size_t>(set)] = uvs[v];
    }
    base.textures.resize(graphs.size());
    std::size_t texture = 0;
    for (const int graph : graphs) base.textures[texture++].graph = graph;
    model.textures.resize(graphs.size());
    ReleaseAllModelVertexBuffers();
    RebuildAllModelVertexBuffers(false);
  }

  // A grey toon square lit head on by a white light, with a faint red highlight of power 1.
  ModelRecord& MakeHighlightedToonQuad() {
    SetUseLightingFlag(true);
    ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 1});
    LookupModelBase(base_)->materials[0].kind = MaterialKind::kToon;
    model.materials[0].specular = {0.25f, 0, 0, 1};
    model.materials[0].power = 1;
    SetLight(camera_.towards * -1.0f);
    LightRecord& light = *LookupLight(GetDefaultLight());
    light.params.specular = {1, 1, 1, 1};
    light.changed = true;
    return model;
  }

  // A lit toon square of `diffuse`, shaded by the gradation `graph` as the Model's texture 0.
  ModelRecord& MakeGradedToonQuad(ColorF diffuse, int graph) {
    SetUseLightingFlag(true);
    ModelRecord& model = MakeQuad(diffuse);
    ModelBaseRecord& base = *LookupModelBase(base_);
    base.materials[0].kind = MaterialKind::kToon;
    base.textures.resize(1);
    base.textures[0].graph = graph;
    model.textures.resize(1);
    model.materials[0].toonDiffuseTexture = 0;
    return model;
  }
  static int WhiteGraph() {
    return CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF));
  }

  // The default light's diffuse colour, without ambient light.
  static void SetLightColor(ColorF diffuse) {
    LightRecord& light = *LookupLight(GetDefaultLight());
    light.params.diffuse = diffuse;
    light.params.ambient = {0, 0, 0, 0};
    light.changed = true;
    GetDrawState().lightsChanged = true;
  }

  // An empty shadow map in use, under which both devices light each pixel.
  static int BeginShadowMap() {
    ShadowMapRecord& map = *GetDeviceHandles().shadowMaps.Create();
    map.size = {16, 16};
    EXPECT_EQ(GetDrawState().backend->CreateShadowMap(map), 0);
    GetDrawState().shadowMaps = {map.Handle(), 0, 0};
    GetDrawState().shadowMapCount = 1;
    return map.Handle();
  }
  static void EndShadowMap(int map) {
    GetDrawState().shadowMaps = {};
    GetDrawState().shadowMapCount = 0;
    DeleteHandleObject(map);
  }

  test::Picture Draw(ModelRecord& model) {
    ClearDrawTarget();
    SetPendingModelDraw(model);
    FlushDrawBatch();
    return test::ReadDrawTarget();
  }

  // The middle of an opaque red quad with a second layer of one colour (0xAARRGGBB), or one whose image is gone, over
  // it, drawn over black with the material blending by its alpha.
  std::uint32_t DrawRedUnderLayer(LayerBlend blend, std::optional<std::uint32_t> layer) {
    ModelRecord& model = MakeQuad({1, 1, 1, 1});
    const std::uint32_t colour = layer.value_or(0);
    TextureQuad(
        model, 1,
        {CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000)),
         layer ? CreateGraphFromBaseImageSimple(test::MakeQuarters(colour, colour, colour, colour, kFormatARGB32))
               : -1});
    ModelMaterial& material = model.materials[0];
    material.diffuseLayers = 2;
    material.diffuseTextures = {0, 1};
    material.diffuseBlends[1] = blend;
    const Point centre = At({0, 0, 0});
    return Draw(model).At(centre.x, centre.y);
  }

  // Of a point given from the middle of the screen.
  Point At(VectorF offset) const {
    const VectorF world = centre_ + offset;
    const VectorD screen = ProjectWorldToScreenD({world.x, world.y, world.z});
    return {static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y))};
  }

  // Blend mode 10 only blends by alpha, as mode 1 does: half-clear (1, 0.5, 0) over blue is (0.5, 0.25, 0.5).
  void ExpectBlendModeTenToBlendByAlpha() {
    ModelRecord& model = MakeQuad({1, 0.5f, 0, 0.5f});
    model.materials[0].blendMode = 10;
    ClearDrawTarget();
    FillRectangleShape(Rect{0, 0, kScreen.width, kScreen.height}, MakeScreenColorCode(0, 0, 255));
    SetPendingModelDraw(model);
    FlushDrawBatch();
    const Point centre = At({0, 0, 0});
    ExpectNear(test::ReadDrawTarget().At(centre.x, centre.y), 0x804080, "blend mode 10");
  }

  // A layer whose image is gone leaves its part of the colour out, whatever its blend: a first layer leaves the
  // material's colour, half grey here, and a second one the red of the first.
  void ExpectLayersWithoutImagesLeftOut(const std::string& picture) {
    for (const LayerBlend blend : {LayerBlend::kAlpha, LayerBlend::kAdd, LayerBlend::kMultiply, LayerBlend::kMultiply2})
      ExpectNear(DrawRedUnderLayer(blend, std::nullopt), 0xFF0000, "under a second layer whose image is gone");
    ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 1});
    TextureQuad(model, 1, {-1});
    model.materials[0].diffuseLayers = 1;
    model.materials[0].diffuseTextures[0] = 0;
    const Point centre = At({0, 0, 0});
    ExpectNear(Draw(model).At(centre.x, centre.y), 0x7F7F7F, "a first layer whose image is gone");
    test::KeepDrawTarget(picture);
  }

  // A toon gradation whose image is gone leaves the hue unshaded (the diffuse one) or adds no highlight (the
  // specular one). Head on, the default gradations' last steps keep the full brightness, and the highlight is 63 red.
  void ExpectToonGradationsWithoutImagesLeftOut(const std::string& picture) {
    ModelRecord& model = MakeHighlightedToonQuad();
    TextureQuad(model, 1, {-1});
    ModelMaterial& material = model.materials[0];
    const Point centre = At({0, 0, 0});
    // Whether a gradation multiplies or counts by its alpha, and adds or counts by its alpha, one that is gone leaves
    // the hue unshaded or adds no highlight. The default gradations give 127 + 63.75 in red.
    struct Case {
      int diffuse, specular, diffuseBlend, specularBlend;
      std::uint32_t color;
      const char* what;
    };
    for (const Case& c : {Case{0, -1, 0, 0, 0xBE7F7F, "the diffuse gradation gone"},
                          Case{0, -1, 2, 0, 0xBE7F7F, "the multiplying diffuse gradation gone"},
                          Case{-1, 0, 0, 0, 0x7F7F7F, "the specular gradation gone"},
                          Case{-1, 0, 0, 1, 0x7F7F7F, "the adding specular gradation gone"}}) {
      material.toonDiffuseTexture = c.diffuse;
      material.toonSpecularTexture = c.specular;
      material.toonDiffuseBlend = c.diffuseBlend;
      material.toonSpecularBlend = c.specularBlend;
      ExpectNear(Draw(model).At(centre.x, centre.y), c.color, c.what);
      if (c.diffuse == 0 && c.diffuseBlend == 0) test::KeepDrawTarget(picture);
    }
  }

  static std::string Name() { return GetParam() == GraphicsApi::kDirect3D9 ? "d3d9_" : "d3d11_"; }

  static void ExpectNear(std::uint32_t actual, std::uint32_t expected, const char* what) {
    EXPECT_LE(test::ColorDistance(actual, expected), 2) << what << std::hex << " 0x" << actual << " for 0x" << expected;
  }

  const test::RunningGraphics graphics_{GetParam(), kScreen};
  Camera camera_;
  VectorF centre_;
  int base_ = -1;
};

TEST_P(ModelDrawing, PutsARigidQuadWhereItsMatrixSays) {
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  model.frames[0].localToWorld.m[0][3] += 25;
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_rigid");
  const Point centre = At({25, 0, 0});
  ExpectNear(picture.At(centre.x, centre.y), 0xFF0000, "inside");
  const Point inner = At({25 + kHalf - 1, kHalf - 1, 0});
  ExpectNear(picture.At(inner.x, inner.y), 0xFF0000, "near a corner");
  const Point outside = At({25 + kHalf + 2, 0, 0});
  ExpectNear(picture.At(outside.x, outside.y), 0x000000, "beside");
  const Point origin = At({0, 0, 0});
  ExpectNear(picture.At(origin.x, origin.y), 0x000000, "where it would be unmoved");
}

TEST_P(ModelDrawing, LightsByTheMaterialAndTheLight) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 1});
  model.materials[0].emissive = {0, 0.25f, 0, 0};
  const Point centre = At({0, 0, 0});
  // Head on: the full diffuse, plus what the material gives of itself.
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x80C080, "head on");
  test::KeepDrawTarget(Name() + "model_lit");
  // At 60 degrees to the light, half of it.
  SetLight(camera_.towards * -0.5f + VectorF{0.8660254f, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x408040, "at 60 degrees");
}

TEST_P(ModelDrawing, MovesSkinnedVerticesByTheirBones) {
  for (const ModelVertexType type :
       {ModelVertexType::kFourBone, ModelVertexType::kEightBone, ModelVertexType::kFreeBone}) {
    ModelRecord& model = MakeQuad({0, 1, 0, 1}, type);
    const test::Picture picture = Draw(model);
    test::KeepDrawTarget(Name() + "model_skinned");
    // Skinned on the processor, into a copy of the list's vertices that stays with the list.
    if (type == ModelVertexType::kFreeBone) {
      EXPECT_FALSE(model.base->lists[0].processorVertices.empty());
    }
    const Point moved = At({30, 0, 0});
    ExpectNear(picture.At(moved.x, moved.y), 0x00FF00, "at the bone");
    const Point origin = At({0, 0, 0});
    ExpectNear(picture.At(origin.x, origin.y), 0x000000, "left behind");
    DeleteHandleObject(model.Handle());
    DeleteHandleObject(base_);
  }
}

TEST_P(ModelDrawing, BlendsShapesIntoItsOwnVertices) {
  ModelRecord& model = MakeQuad({0, 0, 1, 1}, ModelVertexType::kRigid, true);
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_shaped");
  const Point moved = At({30, 0, 0});
  ExpectNear(picture.At(moved.x, moved.y), 0x0000FF, "where the shape takes it");
  const Point origin = At({0, 0, 0});
  ExpectNear(picture.At(origin.x, origin.y), 0x000000, "where it was");
}

TEST_P(ModelDrawing, ShadesToonMaterialsByTheirGradation) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  LookupModelBase(base_)->materials[0].kind = MaterialKind::kToon;
  model.materials[0].toonDiffuseTexture = -1;  // the four steps: black, 0x55, 0xAA and white
  const Point centre = At({0, 0, 0});
  // Brightness 0.6 lies in the third step.
  SetLight(camera_.towards * -0.6f + VectorF{0.8f, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xAAAAAA, "brightness 0.6");
  test::KeepDrawTarget(Name() + "model_toon");
  SetLight(camera_.towards * -0.3f + VectorF{0.9539392f, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x555555, "brightness 0.3");
}

TEST_P(ModelDrawing, AddsTheHighlightOfAToonMaterialThroughItsGradation) {
  // Head on, the light gives full brightness and, seen from the eye, a highlight near 1 that the last step keeps
  // whole: 127 from the diffuse colour, 63 more of red from the specular colour.
  ModelRecord& model = MakeHighlightedToonQuad();
  ModelMaterial& material = model.materials[0];
  material.toonDiffuseTexture = material.toonSpecularTexture = -1;  // the four steps: black, 0x55, 0xAA and white
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xBE7F7F, "lit with its highlight");
  test::KeepDrawTarget(Name() + "model_toon_highlight");
  // With no specular colour the highlight's shade adds nothing.
  material.specular = {0, 0, 0, 1};
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x7F7F7F, "without one");
}

TEST_P(ModelDrawing, OutlinesToonMaterialsAtLeastTheirSmallestWidth) {
  ModelRecord& model = MakeOutlinedQuad();
  model.materials[0].outlineWidth = 4;  // world units, here as many pixels
  test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_outline");
  const Point within = At({kHalf + 1.5f, 0, 0});
  ExpectNear(picture.At(within.x, within.y), 0xFF0000, "within the outline");
  const Point beyond = At({kHalf + 4.5f, 0, 0});
  ExpectNear(picture.At(beyond.x, beyond.y), 0x000000, "beyond it");

  // A hundredth of a pixel is widened to the smallest width asked for, 3 pixels along the normals.
  model.materials[0].outlineWidth = 0.01f;
  model.materials[0].outlineMinWidth = 3;
  picture = Draw(model);
  const Point edge = At({kHalf + 1, kHalf + 1, 0});
  ExpectNear(picture.At(edge.x, edge.y), 0xFF0000, "off the corner");
  const Point outside = At({kHalf + 3.5f, 0, 0});
  ExpectNear(picture.At(outside.x, outside.y), 0x000000, "past the smallest width");
}

TEST_P(ModelDrawing, OutlinesAsTransparentlyAsTheirMesh) {
  ModelRecord& model = MakeOutlinedQuad();
  model.materials[0].outlineWidth = 4;
  model.meshes[0].own.opacity = 0.5f;
  SetModelDrawChanged(model);
  const Point within = At({kHalf + 1.5f, 0, 0});
  // Half of red over black.
  test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_outline_half");
  ExpectNear(picture.At(within.x, within.y), 0x800000, "half an outline");

  // Images of premultiplied colours are blended as such; the outline's own colour is not one of them.
  model.multiplyAlpha = true;
  picture = Draw(model);
  ExpectNear(picture.At(within.x, within.y), 0x800000, "an outline of a premultiplied model");
}

// Every list of a mesh is outlined with its front faces culled, whatever the mesh culls. Here the mesh culls its back
// faces, which the square turns to the camera, so that only the outlines show.
TEST_P(ModelDrawing, OutlinesEveryListWithItsFrontFacesCulled) {
  ModelRecord& model = MakeOutlinedQuad();
  AddOutlinedList(model, 30);
  LookupModelBase(base_)->meshes[0].cull = ModelCullMode::kBackFaces;
  model.materials[0].outlineWidth = 4;
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_outline_two_lists");
  for (const float shift : {0.0f, 30.0f}) {
    const Point centre = At({shift, 0, 0});
    ExpectNear(picture.At(centre.x, centre.y), 0xFF0000, shift == 0 ? "the first list's outline" : "the second's");
    const Point within = At({shift + kHalf + 1.5f, 0, 0});
    ExpectNear(picture.At(within.x, within.y), 0xFF0000, shift == 0 ? "the first list's rim" : "the second's");
  }
}

TEST_P(ModelDrawing, FadesAMultipliedMeshTowardsWhiteByItsOpacity) {
  ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 1});
  model.materials[0].blendMode = 11;
  const Point centre = At({0, 0, 0});
  const auto drawOver = [&](int red, int green, int blue) {
    ClearDrawTarget();
    FillRectangleShape(Rect{0, 0, kScreen.width, kScreen.height}, MakeScreenColorCode(red, green, blue));
    SetPendingModelDraw(model);
    FlushDrawBatch();
    return test::ReadDrawTarget().At(centre.x, centre.y);
  };
  // Whole, the target is multiplied by 0.5; at half, by 0.5 x 0.5 + 0.5 = 0.75.
  ExpectNear(drawOver(200, 100, 60), 0x64321E, "multiplied");
  model.meshes[0].own.opacity = 0.5f;
  SetModelDrawChanged(model);
  ExpectNear(drawOver(200, 100, 60), 0x964B2D, "multiplied at half");
  test::KeepDrawTarget(Name() + "model_multiplied_half");
}

TEST_P(ModelDrawing, BlendsByOpacityAndColourScales) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  model.meshes[0].own.opacity = 0.5f;
  model.frames[0].own.colorScaleSet = true;
  model.frames[0].own.scales.diffuse = {1, 0.5f, 0, 1};
  SetModelDrawChanged(model);
  const Point centre = At({0, 0, 0});
  // Half of (1, 0.5, 0) over black.
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x804000, "half seen");
  test::KeepDrawTarget(Name() + "model_blend");
  EXPECT_THAT(LastModelDrawLists().semiTransparent, testing::ElementsAre(0));

  model.meshes[0].blendMode = 2;  // added
  model.meshes[0].semiTransparencyKnown = false;
  ClearDrawTarget();
  FillRectangleShape(Rect{0, 0, kScreen.width, kScreen.height}, MakeScreenColorCode(0, 0, 255));
  SetPendingModelDraw(model);
  FlushDrawBatch();
  ExpectNear(test::ReadDrawTarget().At(centre.x, centre.y), 0x8040FF, "added to blue");
}

TEST_P(ModelDrawing, MapsTexturesAndTheirLayers) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  TextureQuad(model, 2,
              {CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00)),
               CreateGraphFromBaseImageSimple(test::MakeQuarters(0x808080, 0x808080, 0x808080, 0x808080))});
  ModelMaterial& material = model.materials[0];
  material.diffuseLayers = 1;
  material.diffuseTextures[0] = 0;

  const Point left = At({-kHalf / 2, 0, 0});
  const Point right = At({kHalf / 2, 0, 0});
  test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_texture");
  ExpectNear(picture.At(left.x, left.y), 0xFF0000, "left half");
  ExpectNear(picture.At(right.x, right.y), 0x00FF00, "right half");

  // Twice across, repeated: the quarter at -kHalf / 2 reads u = 0.5 of the texture's first half.
  model.textures[0].scaleU = 2;
  picture = Draw(model);
  const Point firstQuarter = At({-kHalf * 0.75f, 0, 0});
  const Point secondQuarter = At({-kHalf * 0.25f, 0, 0});
  ExpectNear(picture.At(firstQuarter.x, firstQuarter.y), 0xFF0000, "first quarter");
  ExpectNear(picture.At(secondQuarter.x, secondQuarter.y), 0x00FF00, "second quarter");
  model.textures[0].scaleU = 1;

  // A second layer, multiplied.
  material.diffuseLayers = 2;
  material.diffuseTextures[1] = 1;
  material.diffuseBlends[1] = LayerBlend::kMultiply;
  picture = Draw(model);
  ExpectNear(picture.At(left.x, left.y), 0x800000, "left half, darkened");
  ExpectNear(picture.At(right.x, right.y), 0x008000, "right half, darkened");
}

// The material kinds after the toon ones have programs of their own, alike on both devices: unlit, without fog, the
// texel in the material's diffuse colour and no second layer. (1, 1, 128 / 255) x (1, 0.5, 0.25) = (255, 128, 32),
// where a lit plain material under the half-bright light gives half of it.
TEST_P(ModelDrawing, DrawsTheKindsWithProgramsOfTheirOwnUnlitWithoutFogOrASecondLayer) {
  SetUseLightingFlag(true);
  LightRecord& light = *LookupLight(GetDefaultLight());
  light.params.diffuse = {0.5f, 0.5f, 0.5f, 1};
  light.params.ambient = {0, 0, 0, 0};
  light.changed = true;
  ModelRecord& model = MakeQuad({1, 0.5f, 0.25f, 1});
  ModelBaseRecord& base = *LookupModelBase(base_);
  TextureQuad(model, 2,
              {CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFFFF80, 0xFFFF80, 0xFFFF80, 0xFFFF80)),
               CreateGraphFromBaseImageSimple(test::MakeQuarters(0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00))});
  ModelMaterial& material = model.materials[0];
  material.diffuseLayers = 2;
  material.diffuseTextures = {0, 1};
  material.diffuseBlends[1] = LayerBlend::kAdd;
  const Point centre = At({0, 0, 0});
  material.diffuseLayers = 1;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x804010, "a lit plain material");
  material.diffuseLayers = 2;
  Fog& fog = GetDrawState().fog;
  fog.mode = FogMode::kLinear;
  fog.color = 0xFF0000FF;
  fog.start = 0;
  fog.end = 1;
  SetFogEnableFlag(true);
  for (int kind = 3; kind <= 8; ++kind) {
    base.materials[0].kind = static_cast<MaterialKind>(kind);
    ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF8020, ("kind " + std::to_string(kind)).c_str());
    if (kind == 3) test::KeepDrawTarget(Name() + "model_kind3");
  }
  SetFogEnableFlag(false);
}

// The model programs keep the first layer's alpha under a multiplied second layer, as the stages do: half-clear white
// leaves the red opaque, and half-clear grey (128) twice over gives 255 x 128 / 255 x 2, held at 255.
TEST_P(ModelDrawing, KeepsTheFirstLayersAlphaUnderAMultipliedSecondLayer) {
  ExpectNear(DrawRedUnderLayer(LayerBlend::kMultiply, 0x80FFFFFF), 0xFF0000, "multiplied");
  ExpectNear(DrawRedUnderLayer(LayerBlend::kMultiply2, 0x80808080), 0xFF0000, "multiplied twice");
}

TEST_P(ModelDrawing, LeavesOutTheLayersWhoseImagesAreGone) {
  ExpectLayersWithoutImagesLeftOut(Name() + "model_layer_gone");
}

TEST_P(ModelDrawing, BlendsByAlphaInBlendModeTen) { ExpectBlendModeTenToBlendByAlpha(); }

TEST_P(ModelDrawing, LeavesToonGradationsWhoseImagesAreGoneOut) {
  ExpectToonGradationsWithoutImagesLeftOut(Name() + "model_gradation_gone");
}

TEST_P(ModelDrawing, AddsTheColourOffsetOfItsMaterial) {
  ModelRecord& model = MakeQuad({0.5f, 0, 0, 1});
  model.materials[0].colorOffset = {0, 64, 128};
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x804080, "with the offset");
  // The offset is the mesh's only: what is drawn after it has its own again.
  EXPECT_EQ(GetDrawColorOffsetRGB().blue, 0);
}

TEST_P(ModelDrawing, TakesTheUsersTexturesInPlaceOfItsOwnWithTheUserShaderSwitch) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  const int blue = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF));
  GetDrawState().userShaders.textures[0] = blue;
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFFFF, "switch off: its own white");
  GetModelShaderSwitches().userShaders = true;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x0000FF, "the user's texture, by the model's own program");
  GetModelShaderSwitches().userShaders = false;
  GetDrawState().userShaders.textures[0] = 0;
  DeleteHandleObject(blue);
}

TEST_P(ModelDrawing, DrawsEveryPackedInstanceByItsOwnMatrix) {
  const int made = test::MakeBase({-1}, 1, 4);
  ModelBaseRecord& base = *LookupModelBase(made);
  base.packDraw = true;
  base.matricesPerInstance = 1;
  base.lists[0].packCount = 2;  // three instances take two draws
  ModelRecord& model = MakeQuad({1, 0, 1, 1}, ModelVertexType::kRigid, false, made);
  for (const float x : {-40.0f, 0.0f, 40.0f})
    model.packMatrices.push_back({{{1, 0, 0, centre_.x + x}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}});
  model.packInstanceCount = 3;
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_packed");
  for (const float x : {-40.0f, 0.0f, 40.0f}) {
    const Point at = At({x, 0, 0});
    ExpectNear(picture.At(at.x, at.y), 0xFF00FF, "an instance");
  }
  const Point between = At({20, 0, 0});
  ExpectNear(picture.At(between.x, between.y), 0x000000, "between two");
  EXPECT_EQ(model.packInstanceCount, 0);
}

TEST_P(ModelDrawing, DrawsNoPackedInstanceByTheMatricesOfAnother) {
  const int made = test::MakeBase({-1}, 1, 4);
  ModelBaseRecord& base = *LookupModelBase(made);
  base.packDraw = true;
  base.matricesPerInstance = 1;
  base.lists[0].packCount = 3;
  ModelRecord& model = MakeQuad({0.5f, 0, 0, 1}, ModelVertexType::kRigid, false, made);
  model.meshes[0].blendMode = 2;  // added, so an instance drawn twice shows
  for (const float x : {-40.0f, 0.0f, 40.0f})
    model.packMatrices.push_back({{{1, 0, 0, centre_.x + x}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}});
  // The fourth instance, alone in the second draw, has no matrix of its own: it is not drawn.
  model.packInstanceCount = 4;
  const test::Picture picture = Draw(model);
  for (const float x : {-40.0f, 0.0f, 40.0f}) {
    const Point at = At({x, 0, 0});
    ExpectNear(picture.At(at.x, at.y), 0x800000, "an instance, once");
  }
}

TEST_P(ModelDrawing, LeavesTheBlendingAsItFindsItForABlendModeThatNamesNone) {
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  const Point centre = At({0, 0, 0});
  for (const int mode : {5, 32}) {
    model.meshes[0].blendMode = mode;
    SetModelDrawChanged(model);
    ClearDrawTarget();
    // The blue under it was added, and the mesh is added as well.
    SetBlendModeAndParam(BlendMode::kAdd, 255);
    FillRectangleShape({0, 0, kScreen.width, kScreen.height}, MakeScreenColorCode(0, 0, 128));
    SetBlendModeAndParam(BlendMode::kNone, 255);
    SetPendingModelDraw(model);
    FlushDrawBatch();
    ExpectNear(test::ReadDrawTarget().At(centre.x, centre.y), 0xFF0080, "added");
  }
}

TEST_P(ModelDrawing, TakesThePremultipliedColoursOfItsImagesAsTheyAre) {
  ModelRecord& model = MakeQuad({0.5f, 0, 0, 0.5f});
  model.multiplyAlpha = true;
  const Point centre = At({0, 0, 0});
  // Red at half alpha, premultiplied, over black: the colour itself, not a quarter.
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x800000, "premultiplied");
  test::KeepDrawTarget(Name() + "model_premultiplied");
  // At half opacity the colour fades with its alpha.
  model.materials[0].diffuse = {1, 0, 0, 1};
  model.meshes[0].own.opacity = 0.5f;
  SetModelDrawChanged(model);
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x800000, "premultiplied at half opacity");
}

TEST_P(ModelDrawing, ShadesAShadedToonMaterialWithoutAGradationByItsLightAlone) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  LookupModelBase(base_)->materials[0].kind = MaterialKind::kToonShaded;
  model.materials[0].toonDiffuseTexture = -1;
  model.materials[0].ambient = {0, 0, 0, 0};
  // At brightness 0.6 the default gradation would give 0xAA.
  SetLight(camera_.towards * -0.6f + VectorF{0.8f, 0, 0});
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFFFF, "the full light");
  test::KeepDrawTarget(Name() + "model_shaded_toon_plain");
}

TEST_P(ModelDrawing, DrawsPackedInstancesInBatchesOfTheListsPackCount) {
  const int made = test::MakeBase({-1}, 1, 4);
  ModelBaseRecord& base = *LookupModelBase(made);
  base.packDraw = true;
  base.matricesPerInstance = 1;
  base.lists[0].packCount = 30;
  ModelRecord& model = MakeQuad({0, 1, 0, 1}, ModelVertexType::kRigid, false, made);
  // A row of a hundred, each a little to the right of the one before; the last lies where the first batch ends.
  for (int i = 0; i < 100; ++i)
    model.packMatrices.push_back(
        {{{1, 0, 0, centre_.x - 40 + 0.8f * static_cast<float>(i)}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}});
  model.packInstanceCount = 100;
  ClearDrawTarget();
  FlushDrawBatch();
  const int before = GetDrawState().drawCallCount;
  SetPendingModelDraw(model);
  FlushDrawBatch();
  // 30, 30, 30 and 10.
  EXPECT_EQ(GetDrawState().drawCallCount - before, 4);
  const test::Picture picture = test::ReadDrawTarget();
  test::KeepDrawTarget(Name() + "model_packed_batches");
  for (const float x : {-40.0f, 0.0f, 39.2f}) {
    const Point at = At({x, 0, 0});
    ExpectNear(picture.At(at.x, at.y), 0x00FF00, "an instance");
  }
  const Point past = At({39.2f + kHalf + 2, 0, 0});
  ExpectNear(picture.At(past.x, past.y), 0x000000, "beyond the last");
}

TEST_P(ModelDrawing, OutlinesEveryPackedInstance) {
  ModelRecord& model = MakeOutlinedQuad();
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.packDraw = true;
  base.matricesPerInstance = 1;
  base.lists[0].packCount = 2;
  ReleaseAllModelVertexBuffers();
  RebuildAllModelVertexBuffers(false);
  model.materials[0].outlineWidth = 4;
  for (const float x : {-40.0f, 40.0f})
    model.packMatrices.push_back({{{1, 0, 0, centre_.x + x}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}});
  model.packInstanceCount = 2;
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_packed_outline");
  for (const float x : {-40.0f, 40.0f}) {
    const Point within = At({x + kHalf + 1.5f, 0, 0});
    ExpectNear(picture.At(within.x, within.y), 0xFF0000, "an instance's outline");
  }
  const Point atTheFrame = At({kHalf + 1.5f, 0, 0});
  ExpectNear(picture.At(atTheFrame.x, atTheFrame.y), 0x000000, "nothing where the frame itself stands");
}

TEST_P(ModelDrawing, FadesIntoTheFog) {
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  // The depth of the square in front of the eye.
  const double distance =
      TransformPoint(VectorD{centre_.x, centre_.y, centre_.z}, GetDrawState().transforms.view.exact).z;
  Fog& fog = GetDrawState().fog;
  fog.mode = FogMode::kLinear;
  fog.color = 0xFF0000FF;
  fog.start = 0;
  fog.end = static_cast<float>(2 * distance);  // halfway between the two at the square
  SetFogEnableFlag(true);
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x800080, "halfway into blue fog");
  test::KeepDrawTarget(Name() + "model_fog");
  // Lit by each pixel, as while a shadow map is in use, under the light that faces it: the same.
  SetUseLightingFlag(true);
  const int map = BeginShadowMap();
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x800080, "lit by each pixel, halfway into the fog");
  EndShadowMap(map);
  SetUseLightingFlag(false);
  SetFogEnableFlag(false);
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "without fog");
}

TEST_P(ModelDrawing, SurvivesARebuildOfTheDevice) {
  ModelRecord& model = MakeQuad({1, 1, 0, 1});
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFF00, "before");
  ASSERT_EQ(ResetDeviceKeepMode(), 0);
  // Both devices keep the vertices in buffers of their own, which the new device has been given again.
  const ModelBaseRecord& base = *LookupModelBase(base_);
  EXPECT_TRUE(base.vertexBuffersSetUp);
  ASSERT_NE(base.lists[0].buffer, nullptr);
  EXPECT_NE(base.lists[0].buffer->vertices, nullptr);
  EXPECT_NE(base.lists[0].buffer->indices, nullptr);
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFF00, "after");
}

TEST_P(ModelDrawing, ShowsOnlyWhereTheMaskIsOpen) {
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  const Point left = At({-kHalf / 2, 0, 0});
  const Point right = At({kHalf / 2, 0, 0});
  ASSERT_LT(left.x, kScreen.width / 2);
  ASSERT_GE(right.x, kScreen.width / 2);
  MaskPlane leftHalf;
  ASSERT_TRUE(leftHalf.Allocate({kScreen.width / 2, kScreen.height}));
  std::fill(leftHalf.Row(0), leftHalf.Row(kScreen.height), 0xFF);

  // Drawn at once, and left waiting for the next draw, which here draws nothing over it.
  for (const bool waits : {false, true}) {
    ClearDrawTarget();
    ASSERT_EQ(SetupMaskScreen(), 0);
    ASSERT_EQ(CombineIntoMaskScreen({0, 0}, leftHalf, MaskCombine::kCopy), 0);
    // A setter, or the change back to 2D drawing, would draw a waiting model at once.
    if (waits) {
      SetBlendModeAndParam(BlendMode::kAlpha, 0);
      FillRectangleShape({0, 0, 1, 1}, 0xFFFFFF);
    }
    SetPendingModelDraw(model);
    if (waits) FillRectangleShape(Rect::At({}, kScreen), 0xFFFFFF);
    FlushDrawBatch();
    SetBlendModeAndParam(BlendMode::kNone, 0);
    ASSERT_EQ(ReleaseMaskScreen(), 0);
    const test::Picture picture = test::ReadDrawTarget();
    test::KeepDrawTarget(Name() + (waits ? "model_masked_waiting" : "model_masked"));
    ExpectNear(picture.At(left.x, left.y), 0x000000, waits ? "held back after waiting" : "held back");
    ExpectNear(picture.At(right.x, right.y), 0xFF0000, waits ? "let through after waiting" : "let through");
  }
}

// Lit vertices are drawn by Direct3D 11's shaders alone.
using LitVertexDrawing = ModelDrawing;

TEST_P(ModelDrawing, AddsOrMultipliesTheSphereMapBeforeTheShade) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 1});
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.materials[0].kind = MaterialKind::kToonShaded;
  const int sphere = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x402000, 0x402000, 0x402000, 0x402000));
  const int grey = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x808080, 0x808080, 0x808080, 0x808080));
  base.textures.resize(3);
  base.textures[0].graph = sphere;
  base.textures[1].graph = grey;
  base.textures[2].graph = ModelDefaultToonGraph(-1);
  model.textures.resize(3);
  ModelMaterial& material = model.materials[0];
  material.toonDiffuseTexture = 2;  // the four steps
  material.sphereMapTexture = 0;
  material.sphereMapBlend = 1;
  // Brightness 0.6 is the third step, two thirds. The diffuse colour, 127, gets the sphere's colour added first; the
  // same by the vertex and, under a shadow map, by the pixel, whose program the sphere digit of its own number tells.
  SetLight(camera_.towards * -0.6f + VectorF{0.8f, 0, 0});
  const Point centre = At({0, 0, 0});
  for (const bool byPixel : {false, true}) {
    const int map = byPixel ? BeginShadowMap() : 0;
    const std::string how = byPixel ? ", by the pixel" : ", by the vertex";
    material.sphereMapTexture = 0;
    material.sphereMapBlend = 1;
    ExpectNear(Draw(model).At(centre.x, centre.y), 0x7F6A55, ("sphere added" + how).c_str());
    if (!byPixel) test::KeepDrawTarget(Name() + "model_sphere");
    // Multiplied by grey: 127 x 128 / 255, then two thirds of it.
    material.sphereMapTexture = 1;
    material.sphereMapBlend = 2;
    ExpectNear(Draw(model).At(centre.x, centre.y), 0x2A2A2A, ("sphere multiplied" + how).c_str());
    if (byPixel) EndShadowMap(map);
  }
  // Without its image, a multiplied sphere changes nothing.
  base.textures[1].imageMissing = true;
  base.textures[1].graph = -1;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x555555, "image missing");
}

TEST_P(LitVertexDrawing, LightsLitVertices) {
  SetUseLightingFlag(true);
  const VectorF n = camera_.towards;
  const VectorF c = centre_;
  const std::array<d3d11::LitVertex, 3> triangle{{{c + VectorF{-20, -20, 0}, n, 0xFF808080},
                                                  {c + VectorF{20, -20, 0}, n, 0xFF808080},
                                                  {c + VectorF{0, 20, 0}, n, 0xFF808080}}};
  ClearDrawTarget();
  ASSERT_EQ(d3d11::DrawLitVertices(triangle, -1), 0);
  const test::Picture lit = test::ReadDrawTarget();
  test::KeepDrawTarget(Name() + "lit_vertices");
  const Point centre = At({0, 0, 0});
  ExpectNear(lit.At(centre.x, centre.y), 0x808080, "head on");
  const Point outside = At({0, -22, 0});
  ExpectNear(lit.At(outside.x, outside.y), 0x000000, "below");

  SetUseLightingFlag(false);
  ClearDrawTarget();
  d3d11::DrawLitVertices(triangle, -1);
  ExpectNear(test::ReadDrawTarget().At(centre.x, centre.y), 0x808080, "unlit");
}

TEST_P(LitVertexDrawing, ColoursByTheArithmeticOfTheBlendMode) {
  const VectorF n = camera_.towards;
  const VectorF c = centre_;
  const std::array<d3d11::LitVertex, 3> triangle{{{c + VectorF{-20, -20, 0}, n, 0xFF402000},
                                                  {c + VectorF{20, -20, 0}, n, 0xFF402000},
                                                  {c + VectorF{0, 20, 0}, n, 0xFF402000}}};
  const Point centre = At({0, 0, 0});
  const auto drawOver = [&](BlendMode mode, int param) {
    ClearDrawTarget();
    FillRectangleShape(Rect{0, 0, kScreen.width, kScreen.height}, MakeScreenColorCode(200, 100, 60));
    SetBlendModeAndParam(mode, param);
    EXPECT_EQ(d3d11::DrawLitVertices(triangle, -1), 0);
    SetBlendModeAndParam(BlendMode::kNone, 255);
    return test::ReadDrawTarget().At(centre.x, centre.y);
  };
  struct Case {
    BlendMode mode;
    int param;
    std::uint32_t expected;
    const char* what;
  };
  // The colour is (0x40, 0x20, 0) over (200, 100, 60).
  for (const Case& test :
       {Case{BlendMode::kNone, 255, 0x402000, "as it is"}, Case{BlendMode::kInvertSource, 255, 0xBFDFFF, "inverted"},
        Case{BlendMode::kAlphaTimes4, 255, 0xFF8000, "four times"},
        // 0.25 x 0.5 + 0.5 = 0.625 of the target's red, 0.125 x 0.5 + 0.5 of its green, half its blue.
        Case{BlendMode::kMultiplyAlpha, 128, 0x7D381E, "multiplied at half"},
        // Premultiplied: the colour times the parameter, over what its alpha leaves.
        Case{BlendMode::kPremultipliedAlpha, 128, 0x84421E, "premultiplied at half"}})
    ExpectNear(drawOver(test.mode, test.param), test.expected, test.what);
  test::KeepDrawTarget(Name() + "lit_vertices_premultiplied");
}

TEST_P(LitVertexDrawing, LightsEachPixelUnderMoreThanThreeLights) {
  SetUseLightingFlag(true);
  // A point light 10 units in front of the middle of a large triangle, which its corners see at a third of the
  // angle or less. Three dark directional lights make four in all.
  const VectorF n = camera_.towards;
  const VectorF c = centre_;
  LightRecord& sun = *LookupLight(GetDefaultLight());
  sun.params.diffuse = sun.params.ambient = {0, 0, 0, 0};
  std::vector<int> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(CreateDirectionalLight(n * -1.0f));
    LightRecord& light = *LookupLight(made.back());
    light.params.diffuse = light.params.specular = light.params.ambient = {0, 0, 0, 0};
    if (i < 2) continue;
    light.params.type = LightType::kPoint;
    light.params.diffuse = {1, 1, 1, 1};
    light.params.position = c + n * 10.0f;
    light.params.attenuation = {1, 0, 0};
  }
  GetDrawState().lightsChanged = true;
  const std::array<d3d11::LitVertex, 3> triangle{{{c + VectorF{-20, -20, 0}, n, 0xFF808080},
                                                  {c + VectorF{20, -20, 0}, n, 0xFF808080},
                                                  {c + VectorF{0, 20, 0}, n, 0xFF808080}}};
  const Point centre = At({0, 0, 0});
  const Point low = At({0, -15, 0});
  ClearDrawTarget();
  ASSERT_EQ(d3d11::DrawLitVertices(triangle, -1), 0);
  test::Picture picture = test::ReadDrawTarget();
  test::KeepDrawTarget(Name() + "lit_vertices_per_pixel");
  // Straight under the light the full colour; 15 units down, 10 / sqrt(10^2 + 15^2) of it, 0x80 x 0.5547 = 71.
  ExpectNear(picture.At(centre.x, centre.y), 0x808080, "under the light");
  ExpectNear(picture.At(low.x, low.y), 0x474747, "15 units away");

  // With three lights the vertices are lit and the middle gets what the corners got, at most 0x80 x 0.4472 = 57.
  DeleteLight(made[0]);
  GetDrawState().lightsChanged = true;
  ClearDrawTarget();
  ASSERT_EQ(d3d11::DrawLitVertices(triangle, -1), 0);
  picture = test::ReadDrawTarget();
  EXPECT_LE(picture.At(centre.x, centre.y) & 0xFF, 58u) << "lit by the vertices";
  for (std::size_t i = 1; i < made.size(); ++i) DeleteLight(made[i]);
}

// Without lighting, lit vertices keep their colour and only the fog changes it, however many lights are on.
TEST_P(LitVertexDrawing, FadeUnlitIntoTheFogWhateverTheLights) {
  const VectorF n = camera_.towards;
  const VectorF c = centre_;
  std::vector<int> made;
  for (int i = 0; i < 3; ++i) made.push_back(CreateDirectionalLight(n * -1.0f));
  SetUseLightingFlag(false);
  const double distance = TransformPoint(VectorD{c.x, c.y, c.z}, GetDrawState().transforms.view.exact).z;
  Fog& fog = GetDrawState().fog;
  fog.mode = FogMode::kLinear;
  fog.color = 0xFF0000FF;
  fog.start = 0;
  fog.end = static_cast<float>(2 * distance);
  SetFogEnableFlag(true);
  const std::array<d3d11::LitVertex, 3> triangle{{{c + VectorF{-20, -20, 0}, n, 0xFF808080},
                                                  {c + VectorF{20, -20, 0}, n, 0xFF808080},
                                                  {c + VectorF{0, 20, 0}, n, 0xFF808080}}};
  const Point centre = At({0, 0, 0});
  ClearDrawTarget();
  ASSERT_EQ(d3d11::DrawLitVertices(triangle, -1), 0);
  // Half of 0x80 grey and half of full blue.
  ExpectNear(test::ReadDrawTarget().At(centre.x, centre.y), 0x4040BF, "halfway into blue fog");
  SetFogEnableFlag(false);
  for (const int light : made) DeleteLight(light);
}

TEST_P(ModelDrawing, ShadesToonMaterialsByTheBlendOfTheirGradation) {
  // One dark grey, a quarter of full brightness, half clear.
  const std::uint32_t grey = 0x80404040;
  ModelRecord& model = MakeGradedToonQuad(
      {1, 0.5f, 0, 1}, CreateGraphFromBaseImageSimple(test::MakeQuarters(grey, grey, grey, grey, kFormatARGB32)));
  ModelMaterial& material = model.materials[0];
  const Point centre = At({0, 0, 0});
  // Lit head on, the hue is the material's own: multiplied by the grey, a quarter of it.
  material.toonDiffuseBlend = 2;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x402000, "multiplied");
  test::KeepDrawTarget(Name() + "model_toon_multiplied");
  // Counted by its alpha, the shade takes half of the way down to a quarter: 1 - 0.5 x 0.75 of the hue.
  material.toonDiffuseBlend = 0;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x9F4F00, "by its alpha");
  test::KeepDrawTarget(Name() + "model_toon_by_alpha");
}

TEST_P(ModelDrawing, ShadesUnlitToonMaterialsByTheirAmbientTerm) {
  ModelRecord& model = MakeQuad({1, 0.5f, 0, 1});
  LookupModelBase(base_)->materials[0].kind = MaterialKind::kToon;
  model.materials[0].toonDiffuseTexture = -1;  // the four steps: black, 0x55, 0xAA and white
  model.materials[0].emissive = {0.6f, 0.6f, 0.6f, 0};
  // Without lighting the hue is the material's, and the brightness its ambient term: the third step.
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xAA5500, "unlit");
  test::KeepDrawTarget(Name() + "model_toon_unlit");
}

// The choice of shaders from the table is Direct3D 11's.
using Direct3D11ModelDrawing = ModelDrawing;

TEST_P(Direct3D11ModelDrawing, LightsEachPixelUnderMoreThanThreeLightsOrWhenAsked) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 1});
  // A point light 10 units in front of the middle of the square, whose corners it meets at cos 10 / sqrt(300);
  // three dark directional lights make four in all.
  LightRecord& sun = *LookupLight(GetDefaultLight());
  sun.params.diffuse = sun.params.ambient = {0, 0, 0, 0};
  sun.changed = true;
  std::vector<int> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(CreateDirectionalLight(camera_.towards * -1.0f));
    LightRecord& light = *LookupLight(made.back());
    light.params.diffuse = light.params.specular = light.params.ambient = {0, 0, 0, 0};
    if (i < 2) continue;
    light.params.type = LightType::kPoint;
    light.params.diffuse = {1, 1, 1, 1};
    light.params.position = centre_ + camera_.towards * 10.0f;
    light.params.attenuation = {1, 0, 0};
  }
  GetDrawState().lightsChanged = true;
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x808080, "four lights: under the light, the whole colour");
  test::KeepDrawTarget(Name() + "model_per_pixel");

  // With three the vertices are lit, and the middle gets what the corners got: 0x80 x 0.577.
  DeleteLight(made[0]);
  GetDrawState().lightsChanged = true;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x4A4A4A, "three lights");
  test::KeepDrawTarget(Name() + "model_per_vertex");
  d3d11::SetModelPerPixelLighting(true);
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x808080, "three lights, by the pixel on request");
  d3d11::SetModelPerPixelLighting(false);
  for (std::size_t i = 1; i < made.size(); ++i) DeleteLight(made[i]);
}

TEST_P(Direct3D11ModelDrawing, ShadesToonMaterialsByThePixelThroughTheBrightnessVolume) {
  d3d11::SetModelPerPixelLighting(true);
  ModelRecord& model = MakeGradedToonQuad({1, 1, 1, 1}, WhiteGraph());
  // An orange light head on: its hue at full brightness.
  SetLightColor({1, 0.5f, 0, 1});
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF8000, "an orange light");
  test::KeepDrawTarget(Name() + "model_toon_per_pixel");
  // The volume holds white for every colour whose channels are all below 16.
  SetLightColor({0.05f, 0.025f, 0, 1});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFFFF, "a faint one");
  d3d11::SetModelPerPixelLighting(false);
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFFFF, "a faint one, by the vertex");
}

// Both devices take a toon material's hue at full brightness from the brightness volume, whose texel i along each
// axis holds 2i, read between its texels, by the vertex and by the pixel. A light of (15, 7.5, 0) / 255 head on lies
// halfway from red texel 7 to 8 and three quarters of the way from green texel 3 to 4. The texels of red 14 are
// white (every channel below 16); those of red 16 hold (16, 6, 0) and (16, 8, 0) at full brightness, (255, 95, 0)
// and (255, 127, 0). So green is 255 / 2 + (95 / 4 + 127 x 3 / 4) / 2 = 187 and blue 255 / 2, where the hue worked
// out from the light alone is (255, 128, 0).
TEST_P(ModelDrawing, ShadesToonMaterialsByTheHueThatTheBrightnessVolumeHolds) {
  ModelRecord& model = MakeGradedToonQuad({1, 1, 1, 1}, WhiteGraph());
  SetLightColor({15 / 255.0f, 7.5f / 255, 0, 1});
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFBB80, "by the vertex");
  test::KeepDrawTarget(Name() + "model_toon_volume");
  const int map = BeginShadowMap();
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFBB80, "by the pixel");
  EndShadowMap(map);
  // A user's texture in the volume's slot leaves the programs to work the hue out from the light.
  GetModelShaderSwitches().userShaders = true;
  const int user = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF));
  GetDrawState().userShaders.textures[6] = user;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF8000, "a user's texture in its slot");
  GetDrawState().userShaders.textures[6] = 0;
  GetModelShaderSwitches().userShaders = false;
  DeleteHandleObject(user);
}

// Where the vertices are lit, the volume gives the hue of the light that reaches each pixel, not a blend of the
// vertices' hues. The square's left edge is turned side-on to an orange light head on, so the light runs from
// (255, 127.5, 0) at the right edge to nothing at the left. Halfway it is (127.5, 63.75, 0), which lies three quarters
// of the way from red texel 63 to 64 and seven eighths from green texel 31 to 32. Their texels hold green 125, 123,
// 129 and 127 for (126, 62), (128, 62), (126, 64) and (128, 64), so green is 123.5 / 8 + 127.5 x 7 / 8 = 127. A blend
// of the edges' hues, white where no light reaches, would be (255, 191, 128).
TEST_P(ModelDrawing, LooksTheToonHueUpForTheLightThatReachesEachPixel) {
  ModelRecord& model = MakeGradedToonQuad({1, 1, 1, 1}, WhiteGraph());
  ModelBaseRecord& base = *LookupModelBase(base_);
  const VectorF sideways = NormalizeVectorF({camera_.towards.z, 0, -camera_.towards.x});
  base.frames[0].normals.resize(2);
  base.frames[0].normals[1].normal = sideways;
  for (const std::size_t v : {0U, 3U}) {
    base.meshes[0].vertices[v].normal = 1;
    base.lists[0].positions[v].normal = sideways;
  }
  ReleaseAllModelVertexBuffers();
  RebuildAllModelVertexBuffers(false);
  SetLightColor({1, 0.5f, 0, 1});
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF7F00, "halfway");
  test::KeepDrawTarget(Name() + "model_toon_volume_between");
}

TEST_P(Direct3D11ModelDrawing, DrawsWithTheUserShadersOrThePlainOnesWhenSwitchedTo) {
  ModelShaderSwitches& switches = GetModelShaderSwitches();
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  const int shader =
      CreateShaderHandleFromMemory(ShaderKind::kPixel, std::as_bytes(std::span(test::user_shaders::kSolidPixel)));
  ASSERT_GT(shader, 0);
  ASSERT_EQ(SetUserPixelShader(shader), 0);
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "switch off: the table's programs");
  switches.userShaders = true;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x00FFFF, "the user's pixel shader");
  test::KeepDrawTarget(Name() + "model_user_shader");
  // A handle that is no longer a shader cannot be bound, and the table's programs draw.
  DeleteHandleObject(shader);
  GetDrawState().userShaders.pixel = shader;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "a shader that is gone");
  GetDrawState().userShaders.pixel = 0;
  switches.userShaders = false;

  // Lit at 60 degrees the square has half its colour; the plain programs light nothing and blend nothing.
  SetUseLightingFlag(true);
  SetLight(camera_.towards * -0.5f + VectorF{0.8660254f, 0, 0});
  model.materials[0].diffuse = {1, 0, 0, 0.5f};
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x400000, "lit and half seen");
  switches.plainShaders = true;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "plain");
  test::KeepDrawTarget(Name() + "model_plain");
  switches.plainShaders = false;
}

// A program that the device refuses is told at every draw that it stops, and made at the next draw that can have it.
// Without its vertex program a list asks for no pixel program. The input layout is checked against the program that
// lights each vertex of its kind, which an outline does not draw by, and tells its refusal in its own words.
TEST_P(Direct3D11ModelDrawing, TellsEveryRefusedProgramAtEveryDrawAndTriesAgain) {
  const auto count = [](const std::string& text, const char* line) {
    std::size_t found = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++found;
    return found;
  };
  const char* const vertexLine = "Model_D3D11_ShaderSetup で頂点シェーダーの作成に失敗しました その２\n";
  const char* const pixelLine = "Model_D3D11_ShaderSetup でピクセルシェーダーの作成に失敗しました その２\n";
  const char* const layoutLine = "Graphics_D3D11_InputLayout_Model_Create で頂点シェーダーの作成に失敗しました\n";
  const std::span<const std::uint32_t> litVertex = d3d11::ModelVertexCode(0, false, false).code;
  const std::span<const std::uint32_t> pixel = d3d11::ModelPixelCode().code;
  ModelRecord& model = MakeOutlinedQuad();
  model.materials[0].outlineWidth = 4;
  const Point rim = At({kHalf + 1.5f, 0, 0});
  // The square's vertex program and the pixel program: the normal pass stops at the first, the outline, drawn by a
  // vertex program of its own, at the second.
  RefuseShaderCode(litVertex, true);
  RefuseShaderCode(pixel, true);
  {
    const test::LogCapture log;
    ExpectNear(Draw(model).At(rim.x, rim.y), 0x000000, "no pixel program");
    Draw(model);
    EXPECT_EQ(count(log.Text(), vertexLine), 2U);
    EXPECT_EQ(count(log.Text(), pixelLine), 2U);
  }
  // The pixel program is made; the square's vertex program also checks the layout, which the outline now lacks.
  RefuseShaderCode(pixel, false);
  {
    const test::LogCapture log;
    ExpectNear(Draw(model).At(rim.x, rim.y), 0x000000, "no layout");
    Draw(model);
    EXPECT_EQ(count(log.Text(), vertexLine), 2U);
    EXPECT_EQ(count(log.Text(), layoutLine), 2U);
    EXPECT_EQ(count(log.Text(), pixelLine), 0U);
  }
  RefuseShaderCode(litVertex, false);
  const test::LogCapture log;
  const test::Picture picture = Draw(model);
  EXPECT_EQ(log.Text(), "");
  ExpectNear(picture.At(rim.x, rim.y), 0xFF0000, "made at last: the outline");
}

// A user's pixel shader reads the Model's multiply-alpha flag from the pixel constants.
TEST_P(Direct3D11ModelDrawing, TellsTheUsersPixelShaderTheMultiplyAlphaFlag) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  const int shader = CreateShaderHandleFromMemory(ShaderKind::kPixel,
                                                  std::as_bytes(std::span(test::user_shaders::kMultiplyAlphaPixel)));
  ASSERT_GT(shader, 0);
  ASSERT_EQ(SetUserPixelShader(shader), 0);
  GetModelShaderSwitches().userShaders = true;
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x000000, "without the flag");
  model.multiplyAlpha = true;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "with it");
  GetModelShaderSwitches().userShaders = false;
  DeleteHandleObject(shader);
  GetDrawState().userShaders.pixel = 0;
}

// A user's vertex shader finds a four-bone list's matrices in the model-matrix constants: its first bone's first row,
// (0, 1, 0), colours the square green.
TEST_P(Direct3D11ModelDrawing, GivesTheUsersVertexShaderTheBoneMatricesInTheModelMatrixConstants) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1}, ModelVertexType::kFourBone);
  // The list's first bone is the frame's second.
  model.boneMatrices[1].m[0][0] = 0;
  model.boneMatrices[1].m[0][1] = 1;
  const int vertex =
      CreateShaderHandleFromMemory(ShaderKind::kVertex, std::as_bytes(std::span(test::user_shaders::kBoneRowVertex)));
  const int pixel =
      CreateShaderHandleFromMemory(ShaderKind::kPixel, std::as_bytes(std::span(test::user_shaders::kBoneRowPixel)));
  ASSERT_GT(vertex, 0);
  ASSERT_GT(pixel, 0);
  ASSERT_EQ(SetUserVertexShader(vertex), 0);
  ASSERT_EQ(SetUserPixelShader(pixel), 0);
  GetModelShaderSwitches().userShaders = true;
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x00FF00, "the first row of the first bone");
  GetModelShaderSwitches().userShaders = false;
  DeleteHandleObject(vertex);
  DeleteHandleObject(pixel);
  GetDrawState().userShaders = {};
}

TEST_P(Direct3D11ModelDrawing, HandsTheUsersShaderWhiteForASpecularMapThatTheMaterialLacks) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.textures.resize(1);
  base.textures[0].graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00));
  model.textures.resize(1);
  ModelMaterial& material = model.materials[0];
  material.specularMapLayers = 1;
  material.specularMapTexture = 0;
  const int shader = CreateShaderHandleFromMemory(ShaderKind::kPixel,
                                                  std::as_bytes(std::span(test::user_shaders::kSpecularSlotPixel)));
  ASSERT_GT(shader, 0);
  ASSERT_EQ(SetUserPixelShader(shader), 0);
  GetModelShaderSwitches().userShaders = true;
  const Point centre = At({0, 0, 0});
  EXPECT_EQ(Draw(model).At(centre.x, centre.y) & 0xFFFFFF, 0x00FF00U) << "its specular map";
  // Without one, the slot holds the white graph, not what the last mesh left there.
  material.specularMapLayers = 0;
  EXPECT_EQ(Draw(model).At(centre.x, centre.y) & 0xFFFFFF, 0xFFFFFFU) << "none";
  GetModelShaderSwitches().userShaders = false;
  GetDrawState().userShaders.pixel = 0;
  DeleteHandleObject(shader);
}

TEST_P(ModelDrawing, ScalesATextureByItsFramesMatrixEvenWhileTheFrameLeavesItUnused) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  TextureQuad(model, 1, {CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00))});
  ModelMaterial& material = model.materials[0];
  material.diffuseLayers = 1;
  material.diffuseTextures[0] = 0;
  // At u = 0.25 the red texel's centre; at 0.375, twice across, the green one's.
  const Point red = At({-kHalf / 2, 0, 0});
  const Point green = At({-kHalf / 4, 0, 0});
  model.textures[0].scaleU = 1.00005f;  // as good as 1
  ExpectNear(Draw(model).At(red.x, red.y), 0xFF0000, "unscaled");
  model.textures[0].scaleU = 2;
  ExpectNear(Draw(model).At(green.x, green.y), 0x00FF00, "twice across");
  // The frame's matrix, though not in use, halves it again.
  model.frames[0].texCoordMatrix.m[0][0] = 0.5f;
  ExpectNear(Draw(model).At(red.x, red.y), 0xFF0000, "by the frame's matrix");
}

TEST_P(Direct3D11ModelDrawing, ReadsAToonGradationAsItsTextureSays) {
  // Sixteen texels across, white up to the middle, black beyond it.
  ModelRecord& model = MakeGradedToonQuad(
      {1, 1, 1, 1}, CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000)));
  ModelMaterial& material = model.materials[0];
  material.toonDiffuseBlend = 2;  // the shade multiplies
  // Brightness 8.25 / 16 lies a quarter of the way from the last white texel's centre to the first black one's:
  // read by its nearest texel the shade is black; filtered, a quarter of white.
  const float brightness = 8.25f / 16;
  SetLight(camera_.towards * -brightness + VectorF{std::sqrt(1 - brightness * brightness), 0, 0});
  const Point centre = At({0, 0, 0});
  model.textures[0].filter = TextureFilter::kPoint;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x000000, "nearest");
  model.textures[0].filter = TextureFilter::kLinear;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x404040, "filtered");
}

TEST_P(Direct3D11ModelDrawing, HandsTheUsersShaderWhiteAsTheOutlinesImage) {
  ModelRecord& model = MakeOutlinedQuad();
  model.materials[0].outlineWidth = 4;
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.textures.resize(1);
  base.textures[0].graph = CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000));
  model.textures.resize(1);
  model.materials[0].diffuseLayers = 1;
  model.materials[0].diffuseTextures[0] = 0;
  const int shader =
      CreateShaderHandleFromMemory(ShaderKind::kPixel, std::as_bytes(std::span(test::user_shaders::kDiffuseSlotPixel)));
  ASSERT_GT(shader, 0);
  ASSERT_EQ(SetUserPixelShader(shader), 0);
  GetModelShaderSwitches().userShaders = true;
  const Point outline = At({kHalf + 1.5f, 0, 0});
  EXPECT_EQ(Draw(model).At(outline.x, outline.y) & 0xFFFFFF, 0xFFFFFFU) << "the outline's";
  // Without the outline the square shows the mesh's own image.
  model.outlineOffUser = true;
  const Point centre = At({0, 0, 0});
  EXPECT_EQ(Draw(model).At(centre.x, centre.y) & 0xFFFFFF, 0xFF0000U) << "the mesh's";
  GetModelShaderSwitches().userShaders = false;
  GetDrawState().userShaders.pixel = 0;
  DeleteHandleObject(shader);
}

TEST_P(ModelDrawing, FadesByItsBlendParameterTimesItsOpacity) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  model.materials[0].blendMode = 1;
  model.materials[0].blendParam = 255;
  model.meshes[0].own.opacity = 0.25f;
  SetModelDrawChanged(model);
  const Point centre = At({0, 0, 0});
  // 255 x 0.25 = 63.75 of white over black. Direct3D 9 takes the share as a whole factor colour, 63; Direct3D 11 as
  // it is, which the target rounds to 64.
  const std::uint32_t expected = GetParam() == GraphicsApi::kDirect3D9 ? 0x3F3F3F : 0x404040;
  EXPECT_EQ(Draw(model).At(centre.x, centre.y) & 0xFFFFFF, expected);
}

TEST_P(Direct3D11ModelDrawing, KeepsItsPrecisionFarFromTheOriginWithDoubleMatrices) {
  // The scene and the camera moved 10^8 units along x, where floats are 8 units apart.
  constexpr double kFar = 1e8;
  MatrixD shift = MatrixD::Identity();
  shift.m[3][0] = -kFar;
  SetViewMatrixD(shift * GetDrawState().transforms.view.exact);
  ModelRecord& model = MakeQuad({0, 1, 0, 1});
  model.frames[0].localToWorld.m[0][3] += kFar;
  GetDrawState().doublePrecisionMatrices = true;
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_far");
  GetDrawState().doublePrecisionMatrices = false;
  const auto at = [&](double x, double y) {
    const VectorD screen = ProjectWorldToScreenD({centre_.x + kFar + x, centre_.y + y, centre_.z});
    return picture.At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
  };
  ExpectNear(at(0, 0), 0x00FF00, "the middle");
  ExpectNear(at(kHalf - 1, kHalf - 1), 0x00FF00, "inside a corner");
  ExpectNear(at(kHalf + 1.5, 0), 0x000000, "just right of it");
  ExpectNear(at(-kHalf - 1.5, 0), 0x000000, "just left of it");
}

// Normal maps and shadow maps are read by Direct3D 11's shaders alone.
class SurfaceMapDrawing : public ModelDrawing {
 protected:
  ~SurfaceMapDrawing() override {
    DrawState& state = GetDrawState();
    state.shadowMaps = {};
    state.shadowMapCount = 0;
    LookupLight(GetDefaultLight())->shadowedBy = {};
  }

  // Made as whatever makes shadow maps would make one.
  static int MakeShadowMap(Size size) {
    ShadowMapRecord* const map = GetDeviceHandles().shadowMaps.Create();
    map->size = size;
    EXPECT_EQ(GetDrawState().backend->CreateShadowMap(*map), 0);
    return map->Handle();
  }

  // Puts the map in the first slot with the camera that drew it, for the default light.
  static void ShadowByMap(int map, const MatrixF& viewProjection) {
    DrawState& state = GetDrawState();
    GetShadowMapHandleObject(map)->viewProjection = viewProjection;
    state.shadowMaps[0] = map;
    state.shadowMapCount = 1;
    state.backend->UploadShadowMapMatrices();
    LookupLight(GetDefaultLight())->shadowedBy[0] = true;
    state.lightsChanged = true;
  }
};

// What a light shining along `direction` gives, out of 255, a white surface facing the camera whose normal map holds
// `texel` there: the texel's red, green and blue run from -1 to 1 along the tangent (the world's x), the binormal
// (its y) and the normal.
int BrightnessUnder(std::uint32_t texel, VectorF direction, VectorF normal) {
  const auto along = [&](int shift) { return static_cast<float>((texel >> shift) & 0xFF) / 255 * 2 - 1; };
  const VectorF turned = NormalizeVectorF(VectorF{along(16), along(8), 0} + normal * along(0));
  const VectorF towardsLight = NormalizeVectorF(direction) * -1.0f;
  const float lit = std::max(0.0f, turned.x * towardsLight.x + turned.y * towardsLight.y + turned.z * towardsLight.z);
  return static_cast<int>(std::lround(lit * 255));
}

TEST_P(SurfaceMapDrawing, TurnsEachPixelsNormalByTheNormalMap) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  ModelBaseRecord& base = *LookupModelBase(base_);
  // The left half faces straight out, the right half leans 60 degrees towards the tangent.
  constexpr std::uint32_t kStraight = 0x8080FF;
  constexpr std::uint32_t kLeaning = 0xEE80BF;
  base.materials[0].normalMapLayers = 1;
  base.materials[0].normalMapTexture = 0;
  TextureQuad(model, 1, {CreateGraphFromBaseImageSimple(test::MakeQuarters(kStraight, kLeaning, kStraight, kLeaning))});
  ASSERT_TRUE(ModelVertexKind::FromIndex(base.lists[0].buffer->kind).bump);

  const Point straight = At({-kHalf / 2, 0, 0});
  const Point leaning = At({kHalf / 2, 0, 0});
  const VectorF normal = camera_.towards;
  const struct {
    const char* what;
    VectorF direction;
  } lights[] = {{"head on", normal * -1.0f},
                {"from the tangent's side", normal * -0.5f + VectorF{-0.8660254f, 0, 0}},
                {"from the other side", normal * -0.5f + VectorF{0.8660254f, 0, 0}}};
  for (const auto& [what, direction] : lights) {
    SetLight(direction);
    const test::Picture picture = Draw(model);
    if (direction.x < 0) test::KeepDrawTarget(Name() + "model_normal_map");
    const auto grey = [&](std::uint32_t texel) {
      return 0x010101u * static_cast<std::uint32_t>(BrightnessUnder(texel, direction, normal));
    };
    SCOPED_TRACE(what);
    ExpectNear(picture.At(straight.x, straight.y), grey(kStraight), "facing out");
    ExpectNear(picture.At(leaning.x, leaning.y), grey(kLeaning), "leaning");
  }
}

TEST_P(SurfaceMapDrawing, LeavesInShadowWhatLiesBehindSomethingNearerToTheLight) {
  SetUseLightingFlag(true);
  const VectorF normal = camera_.towards;
  ASSERT_LT(std::abs(normal.x), 1e-6f);  // the world's x runs along the squares
  // The light falls at an angle whose tangent is 1.5, so a square 10 units in front of the floor shadows it 15 units
  // along x; the floor gets cos = 1 / sqrt(3.25) of the light, 141 out of 255, where nothing shadows it.
  const VectorF light = normal * -0.5547002f + VectorF{0.8320503f, 0, 0};
  SetLight(light);
  constexpr std::uint32_t kLitFloor = 0x8D0000;
  ModelRecord& floor = MakeQuad({1, 0, 0, 1});
  const int floorBase = base_;
  floor.frames[0].localToWorld.m[0][0] = floor.frames[0].localToWorld.m[1][1] = 3;  // 30 units each way
  ModelRecord& blocker = MakeQuad({0, 1, 0, 1});
  blocker.frames[0].localToWorld = {{{0.4f, 0, 0, centre_.x + normal.x * 10},
                                     {0, 0.4f, 0, centre_.y + normal.y * 10},
                                     {0, 0, 0.4f, centre_.z + normal.z * 10}}};
  for (ModelRecord* model : {&floor, &blocker}) model->zEnable = model->zWriteEnable = true;
  const VectorF c = centre_;
  const std::array<d3d11::LitVertex, 3> litFloor{{{c + VectorF{-60, -30, 0}, normal, 0xFFFF0000},
                                                  {c + VectorF{60, -30, 0}, normal, 0xFFFF0000},
                                                  {c + VectorF{0, 60, 0}, normal, 0xFFFF0000}}};
  const std::array<d3d11::LitVertex, 3> litBlocker{{{c + normal * 10 + VectorF{-4, -4, 0}, normal, 0xFF00FF00},
                                                    {c + normal * 10 + VectorF{4, -4, 0}, normal, 0xFF00FF00},
                                                    {c + normal * 10 + VectorF{0, 4, 0}, normal, 0xFF00FF00}}};
  const auto draw = [](ModelRecord& model) {
    SetPendingModelDraw(model);
    FlushDrawBatch();
  };

  // The light's camera looks along the light from 100 units back; its map spans 80 units and depths 1 to 201.
  const int map = MakeShadowMap({256, 256});
  const VectorD target{c.x, c.y, c.z};
  const VectorD eye = target - VectorD{light.x, light.y, light.z} * 100.0;
  const MatrixD view = LookAtMatrixD(eye, target, {0, 1, 0});
  const MatrixD projection = OrthoMatrixD(80, 1, 201, 1).value();
  const auto castShadows = [&](bool blockerAsLitVertices) {
    ASSERT_EQ(SetDrawTargetScreen(map), 0);
    EXPECT_TRUE(GetDrawState().drawingIntoShadowMap);
    SetViewMatrixD(view);
    SetProjectionMatrixDirect(projection);
    // Everything starts as far as the map reaches.
    const Rgba background = std::exchange(GetDrawState().background, Rgba{255, 255, 255, 255});
    ClearDrawTarget();
    GetDrawState().background = background;
    draw(floor);
    if (blockerAsLitVertices) {
      ASSERT_EQ(d3d11::DrawLitVertices(litBlocker, -1), 0);
    } else {
      draw(blocker);
    }
    ASSERT_EQ(SetDrawTargetScreen(kBackScreen), 0);
    EXPECT_FALSE(GetDrawState().drawingIntoShadowMap);
    ShadowByMap(map, MatrixDToF(view * projection));
  };

  const Point lit = At({-15, 0, 0});
  const Point shadowed = At({15, 0, 0});
  const Point beside = At({15, 8, 0});
  const Point onBlocker = At(normal * 10);
  castShadows(false);
  ClearDrawTarget();
  draw(floor);
  draw(blocker);
  test::Picture picture = test::ReadDrawTarget();
  test::KeepDrawTarget(Name() + "model_shadow");
  ExpectNear(picture.At(lit.x, lit.y), kLitFloor, "in the light");
  ExpectNear(picture.At(shadowed.x, shadowed.y), 0x000000, "in the shadow");
  ExpectNear(picture.At(beside.x, beside.y), kLitFloor, "beside the shadow");
  ExpectNear(picture.At(onBlocker.x, onBlocker.y), 0x008D00, "on what casts it");

  // Lit vertices, which only Direct3D 11 draws, take the same shadow.
  const bool litVertices = GetParam() == GraphicsApi::kDirect3D11;
  if (litVertices) {
    ClearDrawTarget();
    ASSERT_EQ(d3d11::DrawLitVertices(litFloor, -1), 0);
    picture = test::ReadDrawTarget();
    test::KeepDrawTarget(Name() + "lit_vertices_shadow");
    ExpectNear(picture.At(lit.x, lit.y), kLitFloor, "lit vertices in the light");
    ExpectNear(picture.At(shadowed.x, shadowed.y), 0x000000, "lit vertices in the shadow");

    // Lit vertices cast it too.
    castShadows(true);
    picture = Draw(floor);
    ExpectNear(picture.At(lit.x, lit.y), kLitFloor, "in the light of lit vertices");
    ExpectNear(picture.At(shadowed.x, shadowed.y), 0x000000, "in the shadow of lit vertices");
  }
  // A light that the map is not for is not shadowed by it.
  LookupLight(GetDefaultLight())->shadowedBy[0] = false;
  GetDrawState().lightsChanged = true;
  picture = Draw(floor);
  ExpectNear(picture.At(shadowed.x, shadowed.y), kLitFloor, "under a light that the map is not for");

  // A toon material takes the step of its gradation by the light that reaches each pixel: 0.5547 is in the third.
  LookupLight(GetDefaultLight())->shadowedBy[0] = true;
  GetDrawState().lightsChanged = true;
  LookupModelBase(floorBase)->materials[0].kind = MaterialKind::kToon;
  floor.materials[0].toonDiffuseTexture = -1;  // the four steps: black, 0x55, 0xAA and white
  picture = Draw(floor);
  test::KeepDrawTarget(Name() + "model_toon_shadow");
  ExpectNear(picture.At(lit.x, lit.y), 0xAA0000, "a toon material in the light");
  ExpectNear(picture.At(shadowed.x, shadowed.y), 0x000000, "a toon material in the shadow");

  // A map that goes away while it is drawn into leaves the back screen as the target, and its slot empty.
  ASSERT_EQ(SetDrawTargetScreen(map), 0);
  EXPECT_EQ(DeleteHandleObject(map), 0);
  EXPECT_EQ(GetDrawTargetScreen(), kBackScreen);
  EXPECT_FALSE(GetDrawState().drawingIntoShadowMap);
  EXPECT_EQ(GetDrawState().shadowMapCount, 0);
  EXPECT_EQ(GetDrawState().shadowMaps[0], 0);
}

TEST_P(SurfaceMapDrawing, OutlinesInTheirOwnColourWhileShadowsLightEachPixel) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeOutlinedQuad();
  model.materials[0].outlineWidth = 4;
  model.materials[0].outlineColor = {0, 1, 0, 1};
  // A shaded toon material that glows blue, under a light that would tint what it lit.
  LookupModelBase(base_)->materials[0].kind = MaterialKind::kToonShaded;
  model.materials[0].emissive = {0, 0, 0.5f, 0};
  LightRecord& light = *LookupLight(GetDefaultLight());
  light.params.diffuse = {1, 0.5f, 0.5f, 1};
  light.changed = true;
  // A map that holds nothing near, so that it shadows nothing.
  const int map = MakeShadowMap({16, 16});
  ASSERT_EQ(SetDrawTargetScreen(map), 0);
  const Rgba background = std::exchange(GetDrawState().background, Rgba{255, 255, 255, 255});
  ClearDrawTarget();
  GetDrawState().background = background;
  ASSERT_EQ(SetDrawTargetScreen(kBackScreen), 0);
  ShadowByMap(map, MatrixF::Identity());
  const test::Picture picture = Draw(model);
  test::KeepDrawTarget(Name() + "model_outline_shadowed");
  const Point within = At({kHalf + 1.5f, 0, 0});
  ExpectNear(picture.At(within.x, within.y), 0x00FF00, "within the outline");
}

// A device without shaders: lists are drawn from memory, and each packed instance of a rigid list by a draw of its own.
class ShaderModelLimit {
 public:
  ShaderModelLimit() { d3d9::LimitShaderModel(d3d9::ShaderModel::kNone); }
  ~ShaderModelLimit() { d3d9::LimitShaderModel(d3d9::ShaderModel::k3); }
};
class ModelDrawingWithoutShaders : private ShaderModelLimit, public ModelDrawing {};

TEST_P(ModelDrawingWithoutShaders, DrawsFromMemory) {
  const int made = test::MakeBase({-1}, 1, 4);
  ModelBaseRecord& base = *LookupModelBase(made);
  base.packDraw = true;
  base.matricesPerInstance = 1;
  base.lists[0].packCount = 2;
  ModelRecord& model = MakeQuad({1, 0, 1, 1}, ModelVertexType::kRigid, false, made);
  EXPECT_FALSE(base.vertexBuffersSetUp);
  EXPECT_EQ(base.lists[0].buffer, nullptr);
  for (const float x : {-40.0f, 0.0f, 40.0f})
    model.packMatrices.push_back({{{1, 0, 0, centre_.x + x}, {0, 1, 0, centre_.y}, {0, 0, 1, centre_.z}}});
  model.packInstanceCount = 3;
  ClearDrawTarget();
  FlushDrawBatch();
  const int before = GetDrawState().drawCallCount;
  SetPendingModelDraw(model);
  FlushDrawBatch();
  EXPECT_EQ(GetDrawState().drawCallCount - before, 3);
  const test::Picture picture = test::ReadDrawTarget();
  test::KeepDrawTarget("d3d9_without_shaders_model_packed");
  for (const float x : {-40.0f, 0.0f, 40.0f}) {
    const Point at = At({x, 0, 0});
    ExpectNear(picture.At(at.x, at.y), 0xFF00FF, "an instance");
  }
}

// The first channel of a point of the device's first draw target, a shadow map's one float or two 16-bit channels.
// Unlit, the device colours each vertex by the colour it stores, as it is stored, whatever the material's colour.
TEST_P(ModelDrawingWithoutShaders, ColoursUnlitVerticesByTheColoursTheyStore) {
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  for (MeshVertex& vertex : LookupModelBase(base_)->meshes[0].vertices) vertex.diffuse = 0xFF00FF00;
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x00FF00, "unlit");
}

TEST_P(ModelDrawingWithoutShaders, ReadsATextureAsItsSamplerSays) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  TextureQuad(model, 1, {CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00))});
  model.materials[0].diffuseLayers = 1;
  model.materials[0].diffuseTextures[0] = 0;
  // Twice across: the right half of the quad reads u from 1 to 2, which the clamp holds at the green edge.
  model.textures[0].scaleU = 2;
  model.textures[0].addressU = TextureAddress::kClamp;
  const test::Picture picture = Draw(model);
  const Point first = At({-kHalf * 0.75f, 0, 0});
  const Point past = At({kHalf * 0.25f, 0, 0});
  ExpectNear(picture.At(first.x, first.y), 0xFF0000, "u = 0.25");
  ExpectNear(picture.At(past.x, past.y), 0x00FF00, "u = 1.25, clamped");
}

// Two layers over a red first one: the stage's arithmetic on the second layer's colour, the first layer's alpha kept.
TEST_P(ModelDrawingWithoutShaders, DrawsASecondLayerByItsBlendKeepingTheFirstLayersAlpha) {
  struct Case {
    LayerBlend blend;
    std::uint32_t layer;     // 0xAARRGGBB
    std::uint32_t expected;  // over black, the material blending by its alpha
  };
  // Multiplied by half-clear white, or twice by half-clear grey: red, still opaque. An unknown blend draws the layer
  // over by its alpha, 128 / 255: green 255 x 0.502 = 128, red 255 x 0.498 = 127.
  const Case cases[] = {{LayerBlend::kMultiply, 0x80FFFFFF, 0xFF0000},
                        {LayerBlend::kMultiply2, 0x80808080, 0xFF0000},
                        {static_cast<LayerBlend>(5), 0x8000FF00, 0x7F8000}};
  for (const Case& each : cases) ExpectNear(DrawRedUnderLayer(each.blend, each.layer), each.expected, "the layers");
}

// The stage of a layer whose image is gone is there, and the device reads its other argument alone.
TEST_P(ModelDrawingWithoutShaders, LeavesOutTheLayersWhoseImagesAreGone) {
  ExpectLayersWithoutImagesLeftOut("d3d9_without_shaders_model_layer_gone");
}

// A toon vertex skinned half by an unturned bone and half by one turned 100 degrees about the vertical keeps its
// shortened normal, since neither bone scales: lit head on it has brightness (1 + cos 100) / 2 = 0.41, the four steps'
// 0x55, where the normal made whole, cos 50 = 0.64, would be 0xAA.
TEST_P(ModelDrawingWithoutShaders, LightsASkinnedToonVertexByItsBlendedNormal) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({1, 1, 1, 1}, ModelVertexType::kFourBone);
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.materials[0].kind = MaterialKind::kToon;
  for (PositionRecord& record : base.lists[0].positions) {
    record.weights = {0.5f, 0.5f};
    record.bones = {0, 1};
  }
  const double turn = 100 * std::numbers::pi / 180;
  model.boneMatrices[1] = {{{std::cos(turn), 0, std::sin(turn), centre_.x},
                            {0, 1, 0, centre_.y},
                            {-std::sin(turn), 0, std::cos(turn), centre_.z}}};
  SetLight(camera_.towards * -1.0f);
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x555555, "brightness 0.41");
}

TEST_P(ModelDrawingWithoutShaders, BlendsByAlphaInBlendModeTen) { ExpectBlendModeTenToBlendByAlpha(); }

// Such a gradation adds no stage: the device would read the stage's other argument alone, which halves the shaded
// colour, or adds it once more as the highlight.
TEST_P(ModelDrawingWithoutShaders, LeavesToonGradationsWhoseImagesAreGoneOut) {
  ExpectToonGradationsWithoutImagesLeftOut("d3d9_without_shaders_model_gradation_gone");
}

// A multiplied mesh reads no alpha: at a whole factor its half-clear grey multiplies the target by 0.5, and at half
// the factor (alpha 127) draws it towards white by 128 / 255: 0.5 x 127 / 255 + 128 / 255 = 0.75.
TEST_P(ModelDrawingWithoutShaders, FadesAMultipliedMeshTowardsWhiteByItsFactorAlone) {
  ModelRecord& model = MakeQuad({0.5f, 0.5f, 0.5f, 0.5f});
  model.materials[0].blendMode = 11;
  const Point centre = At({0, 0, 0});
  const auto drawOver = [&] {
    ClearDrawTarget();
    FillRectangleShape(Rect{0, 0, kScreen.width, kScreen.height}, MakeScreenColorCode(200, 100, 60));
    SetPendingModelDraw(model);
    FlushDrawBatch();
    return test::ReadDrawTarget().At(centre.x, centre.y);
  };
  ExpectNear(drawOver(), 0x64321E, "a whole factor");
  model.meshes[0].own.opacity = 0.5f;
  SetModelDrawChanged(model);
  ExpectNear(drawOver(), 0x964B2D, "half the factor");
}

// The first layer's scale of 2 reaches the second layer's stage too: its u of 0.375 reads the layer at 0.75, where it
// is green, not at 0.375, where it is red.
TEST_P(ModelDrawingWithoutShaders, MovesTheSecondLayerByTheTextureMatrix) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  // Nearly black: black itself is the graphs' transparent colour.
  const std::uint32_t dark = 0x010101;
  TextureQuad(model, 2,
              {CreateGraphFromBaseImageSimple(test::MakeQuarters(dark, dark, dark, dark)),
               CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00))});
  model.textures[0].scaleU = 2;
  ModelMaterial& material = model.materials[0];
  material.diffuseLayers = 2;
  material.diffuseTextures = {0, 1};
  material.diffuseBlends[1] = LayerBlend::kAdd;
  const Point at = At({-kHalf * 0.25f, 0, 0});
  ExpectNear(Draw(model).At(at.x, at.y), 0x01FF01, "the first layer and the second's right half");
}

// The gradation gives the brightness and the vertex colour the hue: a red toon material at brightness 0.6 is the
// four-step gradation's 0xAA band of red, not grey.
TEST_P(ModelDrawingWithoutShaders, KeepsTheHueOfAToonMaterialUnderItsGradation) {
  SetUseLightingFlag(true);
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  LookupModelBase(base_)->materials[0].kind = MaterialKind::kToon;
  SetLight(camera_.towards * -0.6f + VectorF{0.8f, 0, 0});
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xAA0000, "brightness 0.6");
}

float FloatTexelOfTarget(Point at) {
  const auto& device = d3d9::CurrentRenderer()->device;
  Microsoft::WRL::ComPtr<IDirect3DSurface9> target;
  Microsoft::WRL::ComPtr<IDirect3DSurface9> copy;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (FAILED(device->GetRenderTarget(0, &target)) || FAILED(target->GetDesc(&desc)) ||
      (desc.Format != D3DFMT_R32F && desc.Format != D3DFMT_G16R16) ||
      FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                 nullptr)) ||
      FAILED(device->GetRenderTargetData(target.Get(), copy.Get())) ||
      FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    return NAN;
  const std::byte* const texel = static_cast<const std::byte*>(locked.pBits) +
                                 static_cast<std::ptrdiff_t>(at.y) * locked.Pitch +
                                 static_cast<std::ptrdiff_t>(at.x) * 4;
  float value = 0;
  std::uint16_t red = 0;
  if (desc.Format == D3DFMT_R32F) {
    std::memcpy(&value, texel, sizeof value);
  } else {
    std::memcpy(&red, texel, sizeof red);
    value = static_cast<float>(red) / 65535;
  }
  copy->UnlockRect();
  return value;
}

// Without a program that writes depths, a shadow map keeps what it holds; only its depth buffer takes the model.
TEST_P(ModelDrawingWithoutShaders, LeavesTheColoursOfAShadowMapAlone) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  ShadowMapRecord* const map = GetDeviceHandles().shadowMaps.Create();
  map->size = kScreen;
  ASSERT_EQ(GetDrawState().backend->CreateShadowMap(*map), 0);
  ASSERT_EQ(SetDrawTargetScreen(map->Handle()), 0);
  ClearDrawTarget();
  FlushDrawBatch();
  const Point centre = At({0, 0, 0});
  EXPECT_EQ(FloatTexelOfTarget(centre), 0) << "cleared";
  SetPendingModelDraw(model);
  FlushDrawBatch();
  EXPECT_EQ(FloatTexelOfTarget(centre), 0) << "drawn into";
  ASSERT_EQ(SetDrawTargetScreen(kBackScreen), 0);
  DeleteHandleObject(map->Handle());
  // Drawn on the screen again, the model is seen.
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFFFFFF, "on the screen");
}

class Direct3D9ModelDrawing : public ModelDrawing {};

// What goes into a shadow map is the depth, which the texture stages cannot write: the model's depth program draws it.
// Without shaders: the first layer or white, each further layer's stage whether or not its image is there, the factor
// stage below full opacity (alpha 64 here); the device's cascade ends after them.
TEST_P(Direct3D9ModelDrawing, BuildsTheFixedStagesOfEveryLayer) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  TextureQuad(model, 2,
              {CreateGraphFromBaseImageSimple(test::MakeQuarters(0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000)), -1});
  ModelMaterial& material = model.materials[0];
  material.diffuseLayers = 2;
  material.diffuseTextures = {0, 1};
  const d3d9::FixedStageChoice choice{.meshSets = 2, .blend = BlendMode::kAlpha, .factor = 0x40FFFFFF};
  const d3d9::FixedStages made = d3d9::MakeFixedStages(model, material, choice);
  const std::span<const d3d9::TextureStage> stages = made.program.Stages();
  ASSERT_EQ(stages.size(), 3U);
  EXPECT_NE(stages[0].texture, nullptr);
  EXPECT_EQ(stages[0].color.operation, D3DTOP_MODULATE);
  EXPECT_EQ(stages[1].texture, nullptr);
  EXPECT_EQ(stages[1].color.operation, D3DTOP_BLENDTEXTUREALPHA);
  EXPECT_EQ(stages[1].coordinateSet, 1U);
  EXPECT_EQ(stages[2].alpha.operation, D3DTOP_MODULATE);
  EXPECT_EQ(stages[2].alpha.second, static_cast<DWORD>(D3DTA_TFACTOR));
  EXPECT_EQ(made.program.factor, 0x40FFFFFFU);

  material.diffuseLayers = 0;
  const d3d9::FixedStages plain = d3d9::MakeFixedStages(model, material, {});
  ASSERT_EQ(plain.program.Stages().size(), 1U);
  EXPECT_EQ(plain.program.Stages()[0].texture, d3d9::GraphTexture(ModelNoTextureGraph(0)));
  EXPECT_NE(plain.program.Stages()[0].texture, nullptr);
}

// Register 22 of the pixel shaders holds the Model's multiply-alpha flag and the colour offset from before the draw.
TEST_P(Direct3D9ModelDrawing, TellsItsPixelShadersTheMultiplyAlphaFlagAndTheColourOffset) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  model.multiplyAlpha = true;
  model.materials[0].colorOffset = {10, 20, 30};
  SetDrawColorOffsetRGB(51, 102, 255);
  SetPendingModelDraw(model);
  FlushDrawBatch();
  SetDrawColorOffsetRGB(0, 0, 0);
  std::array<float, 4> value{};
  ASSERT_EQ(d3d9::CurrentRenderer()->device->GetPixelShaderConstantF(22, value.data(), 1), D3D_OK);
  EXPECT_FLOAT_EQ(value[0], 1);
  EXPECT_FLOAT_EQ(value[1], 0.2f);
  EXPECT_FLOAT_EQ(value[2], 0.4f);
  EXPECT_FLOAT_EQ(value[3], 1);
}

TEST_P(Direct3D9ModelDrawing, DrawsIntoAShadowMapByTheDepthProgram) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  ShadowMapRecord* const map = GetDeviceHandles().shadowMaps.Create();
  map->size = kScreen;
  ASSERT_EQ(GetDrawState().backend->CreateShadowMap(*map), 0);
  ASSERT_EQ(SetDrawTargetScreen(map->Handle()), 0);
  SetPendingModelDraw(model);
  FlushDrawBatch();
  Microsoft::WRL::ComPtr<IDirect3DPixelShader9> shader;
  d3d9::CurrentRenderer()->device->GetPixelShader(&shader);
  EXPECT_NE(shader.Get(), nullptr);
  ASSERT_EQ(SetDrawTargetScreen(kBackScreen), 0);
  DeleteHandleObject(map->Handle());
}

// A program that the device refuses sends the list to the texture stages without a word, and is asked for again at
// the next draw. Without its vertex program a list asks for no pixel program.
TEST_P(Direct3D9ModelDrawing, AsksForARefusedProgramAgainAtTheNextDraw) {
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  IDirect3DDevice9& device = *d3d9::CurrentRenderer()->device.Get();
  // Whether the draw left a pixel shader bound: the texture stages draw without one. (The vertex shader is unbound at
  // the end of every model draw.)
  const auto drawnByShaders = [&] {
    SetPendingModelDraw(model);
    FlushDrawBatch();
    Microsoft::WRL::ComPtr<IDirect3DPixelShader9> shader;
    device.GetPixelShader(&shader);
    return shader != nullptr;
  };
  const std::span<const std::uint32_t> vertex = d3d9::ModelVertexCode(0, false);
  const std::span<const std::uint32_t> pixel = d3d9::ModelPixelCode(0);
  ASSERT_FALSE(vertex.empty());
  ASSERT_FALSE(pixel.empty());
  RefuseShaderCode(vertex, true);
  RefuseShaderCode(pixel, true);
  const test::LogCapture log;
  EXPECT_FALSE(drawnByShaders());
  EXPECT_FALSE(drawnByShaders());
  RefuseShaderCode(vertex, false);
  EXPECT_FALSE(drawnByShaders()) << "the pixel program is still refused";
  RefuseShaderCode(pixel, false);
  EXPECT_TRUE(drawnByShaders());
  EXPECT_EQ(log.Text(), "");
}

// A user's pixel shader colours what the model's vertex shader places, in the normal pass and in the outline; a handle
// that is no longer a shader sends the mesh to the texture stages.
TEST_P(Direct3D9ModelDrawing, GivesItsPixelShadersTheShadowMapsInUse) {
  ModelRecord& model = MakeQuad({1, 1, 1, 1});
  ShadowMapRecord& map = *GetDeviceHandles().shadowMaps.Create();
  map.size = {32, 32};
  map.texelBits = 32;
  ASSERT_EQ(GetDrawState().backend->CreateShadowMap(map), 0);
  DrawState& state = GetDrawState();
  state.shadowMaps = {0, map.Handle(), 0};
  state.shadowMapCount = 1;
  ClearDrawTarget();
  SetPendingModelDraw(model);
  FlushDrawBatch();
  state.shadowMaps = {};
  state.shadowMapCount = 0;

  IDirect3DDevice9& device = *d3d9::CurrentRenderer()->device.Get();
  std::array<IDirect3DBaseTexture9*, 3> textures{};
  for (DWORD slot = 0; slot < textures.size(); ++slot) device.GetTexture(8 + slot, &textures[slot]);
  EXPECT_EQ(textures[0], nullptr);
  EXPECT_EQ(textures[1], d3d9::TextureToSample(d3d9::ObjectOfHandle(map.Handle())));
  EXPECT_NE(textures[1], nullptr);
  EXPECT_EQ(textures[2], nullptr);
  for (IDirect3DBaseTexture9* const texture : textures)
    if (texture) texture->Release();
}

TEST_P(Direct3D9ModelDrawing, TellsItsPixelShadersAToonMaterialsOutline) {
  ModelRecord& model = MakeOutlinedQuad();
  model.materials[0].outlineWidth = 0.5f;
  model.outlineOffBuiltIn = true;  // the constants of the normal pass are read
  ClearDrawTarget();
  SetPendingModelDraw(model);
  FlushDrawBatch();
  std::array<float, 8> values{};
  d3d9::CurrentRenderer()->device->GetPixelShaderConstantF(6, values.data(), 2);
  EXPECT_EQ(values, (std::array<float, 8>{1, 0, 0, 1, 2, 2, 2, 2}));
}

TEST_P(Direct3D9ModelDrawing, DrawsWithTheUsersPixelShader) {
  ModelShaderSwitches& switches = GetModelShaderSwitches();
  ModelRecord& model = MakeQuad({1, 0, 0, 1});
  const int shader =
      CreateShaderHandleFromMemory(ShaderKind::kPixel, std::as_bytes(std::span(test::user_shaders::kSolidPixel9)));
  ASSERT_GT(shader, 0);
  ASSERT_EQ(SetUserPixelShader(shader), 0);
  const Point centre = At({0, 0, 0});
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "switch off: the model's own pixels");
  switches.userShaders = true;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0x00FFFF, "the user's pixel shader");
  test::KeepDrawTarget(Name() + "model_user_shader");
  DeleteHandleObject(shader);
  GetDrawState().userShaders.pixel = shader;
  ExpectNear(Draw(model).At(centre.x, centre.y), 0xFF0000, "a shader that is gone");
  GetDrawState().userShaders.pixel = 0;
  switches.userShaders = false;
}

INSTANTIATE_TEST_SUITE_P(Direct3D9, Direct3D9ModelDrawing, testing::Values(GraphicsApi::kDirect3D9));
INSTANTIATE_TEST_SUITE_P(Direct3D9, ModelDrawingWithoutShaders, testing::Values(GraphicsApi::kDirect3D9));
INSTANTIATE_TEST_SUITE_P(BothDevices, SurfaceMapDrawing,
                         testing::Values(GraphicsApi::kDirect3D11, GraphicsApi::kDirect3D9), [](const auto& test) {
                           return test.param == GraphicsApi::kDirect3D9 ? "Direct3D9" : "Direct3D11";
                         });
INSTANTIATE_TEST_SUITE_P(Direct3D11, LitVertexDrawing, testing::Values(GraphicsApi::kDirect3D11));
INSTANTIATE_TEST_SUITE_P(Direct3D11, Direct3D11ModelDrawing, testing::Values(GraphicsApi::kDirect3D11));
INSTANTIATE_TEST_SUITE_P(BothDevices, ModelDrawing, testing::Values(GraphicsApi::kDirect3D11, GraphicsApi::kDirect3D9),
                         [](const auto& test) {
                           return test.param == GraphicsApi::kDirect3D9 ? "Direct3D9" : "Direct3D11";
                         });

}  // namespace
}  // namespace varur
