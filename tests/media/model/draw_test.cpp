#include <gmock/gmock.h>

#include <array>
#include <cmath>

#include "media/graphics/camera.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/lights.h"
#include "media/model/draw_params.h"
#include "media/model/mesh_material.h"
#include "media/model/packed_matrices.h"
#include "media/model/pending_draw.h"
#include "media/model/texture_coords.h"
#include "support/model_records/model_fixture.h"

namespace varur {
namespace {

class ModelDraw : public testing::Test {
 protected:
  // Frames: 0 root, 1 and 2 its children, 3 a child of 1; one mesh each.
  ModelRecord& Make(int meshesPerFrame = 1) {
    base_ = test::MakeBase({-1, 0, 0, 1}, meshesPerFrame);
    ModelRecord& model = test::MakeModel(base_, {-1, 0, 0, 1});
    for (auto& frame : LookupModelBase(base_)->frames) frame.noBox = true;
    return model;
  }

  test::RunningModels models_;
  int base_ = -1;
};

TEST_F(ModelDraw, CombinesOpacityColourAndVisibilityDownTheTree) {
  ModelRecord& model = Make();
  model.own.opacity = 0.5f;
  model.frames[1].own.opacity = 0.5f;
  model.frames[3].own.colorScaleSet = true;
  model.frames[3].own.scales.diffuse = {0.5f, 1, 1, 1};
  model.meshes[3].own.colorScaleSet = true;
  model.meshes[3].own.scales.diffuse = {0.5f, 0.5f, 1, 1};
  model.frames[2].own.visible = false;
  RefreshModelDrawParams(model, 3, -1);

  EXPECT_EQ(model.frames[1].combined.opacity, 0.25f);
  EXPECT_EQ(model.frames[3].combined.opacity, 0.25f);
  EXPECT_TRUE(model.meshes[3].combined.colorScaleInUse);
  EXPECT_EQ(model.meshes[3].combined.scales.diffuse, (ColorF{0.25f, 0.5f, 1, 1}));
  EXPECT_FALSE(model.frames[1].combined.colorScaleInUse);
  EXPECT_FALSE(model.meshes[2].combined.visible);
  // A walk over the whole Model leaves every mark clear.
  for (const auto& frame : model.frames) EXPECT_FALSE(frame.drawChanged);
  for (const auto& mesh : model.meshes) EXPECT_FALSE(mesh.drawChanged);
}

TEST_F(ModelDraw, RefreshesFromTheHighestChangedFrameOnly) {
  ModelRecord& model = Make();
  RefreshModelDrawParams(model, 0, -1);

  model.frames[1].own.opacity = 0.5f;
  model.frames[2].own.opacity = 0.25f;
  SetModelChangeFlag(model, 1);
  SetModelChangeFlag(model, 2);
  EXPECT_TRUE(model.frames[3].drawChanged);  // the subtree is marked with its root
  EXPECT_TRUE(model.meshes[3].drawChanged);
  RefreshModelDrawParams(model, 3, -1);
  EXPECT_EQ(model.frames[3].combined.opacity, 0.5f);
  EXPECT_FALSE(model.frames[1].drawChanged);
  // The sibling was not part of that walk.
  EXPECT_TRUE(model.frames[2].drawChanged);
  EXPECT_EQ(model.frames[2].combined.opacity, 1.0f);

  // A mesh alone.
  model.meshes[2].own.opacity = 0.5f;
  RefreshModelDrawParams(model, 2, -1);
  SetMeshDrawChanged(model, 2);
  model.meshes[2].own.opacity = 0.5f;
  RefreshModelDrawParams(model, -1, 2);
  EXPECT_EQ(model.meshes[2].combined.opacity, 0.125f);
  EXPECT_FALSE(model.meshes[2].drawChanged);
}

TEST_F(ModelDraw, KeepsOldScalesWhenNothingAboveOrItselfSetsThem) {
  CombinedDrawParams combined;
  combined.scales.diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  combined.colorScaleInUse = true;
  CombineDrawParams(OwnDrawParams{}, false, ColorScales{}, 1, true, combined);
  EXPECT_FALSE(combined.colorScaleInUse);
  EXPECT_EQ(combined.scales.diffuse, (ColorF{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(ModelDraw, SortsMeshesIntoOpaqueSemiTransparentAndLastLists) {
  ModelRecord& model = Make();
  ModelBaseRecord& base = *LookupModelBase(base_);
  model.meshes[1].own.opacity = 0.99f;
  model.meshes[2].blendParam = 254;
  base.meshes[2].drawLater = true;
  base.meshes[3].useVertexDiffuse = true;
  base.meshes[3].vertexAlpha = true;

  SetPendingModelDraw(model);
  EXPECT_EQ(FlushModelPackNow(), 0);
  EXPECT_THAT(LastModelDrawLists().opaque, testing::ElementsAre(0));
  EXPECT_THAT(LastModelDrawLists().semiTransparent, testing::ElementsAre(1, 3));
  EXPECT_THAT(LastModelDrawLists().last, testing::ElementsAre(2));
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(models_.device.setups, 1);
  EXPECT_EQ(models_.device.ends, 1);

  EXPECT_EQ(GetModelMeshSemiTransparent(model.Handle(), 0), 0);
  EXPECT_EQ(GetModelMeshSemiTransparent(model.Handle(), 1), 1);
  EXPECT_EQ(GetModelMeshSemiTransparent(model.Handle(), 4), -1);
  EXPECT_EQ(GetModelMeshSemiTransparent(model.Handle(), -1), -1);
}

TEST_F(ModelDraw, TakesTheSemiTransparencyOfTheTextureThatApplies) {
  ModelRecord& model = Make();
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.textures.resize(1);
  model.textures.resize(1);
  model.materials[0].diffuseLayers = 1;
  model.materials[0].diffuseTextures[0] = 0;
  struct Case {
    bool baseSemi, replacement, replacementSemi, own, ownSemi, user, userSemi;
    int expected;
  };
  for (const Case c : {Case{true, false, false, false, false, false, false, 1},
                       {true, true, false, false, false, false, false, 0},
                       {false, true, true, false, false, false, false, 1},
                       {false, true, true, true, false, false, false, 0},
                       {false, false, false, true, true, false, false, 1},
                       {true, true, true, true, true, true, false, 0},
                       {false, false, false, false, false, true, true, 1}}) {
    base.textures[0] = {
        .semiTransparent = c.baseSemi, .replacement = c.replacement, .replacementSemiTransparent = c.replacementSemi};
    model.textures[0] = {
        .ownImage = c.own, .ownSemiTransparent = c.ownSemi, .userGraph = c.user, .userSemiTransparent = c.userSemi};
    model.meshes[0].semiTransparencyKnown = false;
    EXPECT_EQ(GetModelMeshSemiTransparent(model.Handle(), 0), c.expected);
  }
  model.textures[0] = {};
  model.materials[0].diffuse.alpha = std::numeric_limits<float>::quiet_NaN();
  model.meshes[0].semiTransparencyKnown = false;
  EXPECT_EQ(GetModelMeshSemiTransparent(model.Handle(), 0), 1);
}

TEST_F(ModelDraw, DrawsInMaterialOrderWhenTheBaseAsksForIt) {
  ModelRecord& model = Make(2);
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.materialOrder = true;
  base.materials.resize(3);
  const int materials[] = {2, 0, 1, 0, 2, 1, 0, 0};
  for (int m = 0; m < 8; ++m) base.meshes[static_cast<std::size_t>(m)].material = materials[m];
  model.meshes[5].own.visible = false;
  model.meshes[1].own.opacity = 0.5f;  // no semi-transparent pass in this order

  DrawPendingModelPack(model);
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{1, 3, 6, 7, 2, 0, 4}));
}

TEST_F(ModelDraw, CullsFramesOutsideTheCameraUnlessTheyMustBeDrawn) {
  ModelRecord& model = Make();
  ModelBaseRecord& base = *LookupModelBase(base_);
  ResetCameraForTarget({128, 96});
  for (auto& frame : base.frames) frame.noBox = false;
  // Frame 1 far behind the camera, frame 2 in front of it.
  model.frames[1].localToWorld.m[2][3] = -1e6;
  model.frames[3].localToWorld.m[2][3] = -1e6;
  DrawPendingModelPack(model);
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{0, 2}));

  models_.device.drawn.clear();
  base.frames[1].noBox = true;
  DrawPendingModelPack(model);
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{0, 1, 2}));

  models_.device.drawn.clear();
  base.packDraw = true;
  model.packInstanceCount = 5;
  DrawPendingModelPack(model);
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(model.packInstanceCount, 0);
}

// The box's corners go through the float matrix unless the double-precision switch is on. At the left edge of the
// view, a first entry of 1 + 2^-25, which is 1 as a float, takes the corner (1, 1, 0) to the translation alone in
// floats, just outside, and 2^-25 further right in doubles, inside.
TEST_F(ModelDraw, PlacesTheBoxByTheFloatMatrixUnlessTheSwitchAsksForDoubles) {
  ModelRecord& model = Make();
  ResetCameraForTarget({128, 96});
  const auto outside = [](float x) {
    std::array<VectorF, 8> corners;
    corners.fill({x, 48, 0});
    return IsBoxOutsideCameraView(corners);
  };
  // The last float left of the edge, found by halving.
  float in = 64;
  float out = -64;
  ASSERT_FALSE(outside(in));
  ASSERT_TRUE(outside(out));
  while (std::nextafter(out, in) != in) {
    const float middle = out + (in - out) / 2;
    (outside(middle) ? out : in) = middle;
  }
  ASSERT_TRUE(outside(out));
  ModelBaseFrame& frame = LookupModelBase(base_)->frames[0];
  frame.noBox = false;
  frame.boxMin = frame.boxMax = {1, 1, 0};
  model.frames[0].localToWorld = {{{1 + 0x1p-25, -1, 0, out}, {0, 1, 0, 47}, {0, 0, 1, 0}}};

  DrawPendingModelPack(model);
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{1, 2, 3}));
  models_.device.drawn.clear();
  GetDrawState().doublePrecisionMatrices = true;
  DrawPendingModelPack(model);
  GetDrawState().doublePrecisionMatrices = false;
  EXPECT_EQ(models_.device.drawn, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ModelDraw, PutsTheColourOffsetBackAndLeavesA2DDrawOneTest) {
  ModelRecord& model = Make();
  SetDrawColorOffsetRGB(10, 20, 30);
  struct OffsetDevice : test::RecordingDevice {
    void DrawMesh(ModelRecord&, int, int) override { SetDrawColorOffsetRGB(200, 0, 0); }
  } device;
  SetModelDevice(&device);
  EXPECT_EQ(GetDrawState().flushPendingModelDraw, nullptr);
  EXPECT_EQ(FlushModelPackNow(), 0);
  SetPendingModelDraw(model);
  FlushDrawBatch();
  EXPECT_EQ(GetDrawColorOffsetRGB(), (Rgba{10, 20, 30}));
  EXPECT_EQ(GetDrawState().flushPendingModelDraw, nullptr);
  SetModelDevice(&models_.device);
}

TEST_F(ModelDraw, DrawsAWaitingPackBeforeTheLightingSwitchChanges) {
  ModelRecord& model = Make();
  SetPendingModelDraw(model);
  SetUseLightingFlag(true);  // no change: nothing is drawn
  EXPECT_TRUE(models_.device.drawn.empty());
  SetUseLightingFlag(false);
  EXPECT_EQ(models_.device.drawn.size(), 4u);
  SetUseLightingFlag(true);
}

TEST_F(ModelDraw, FailsWhileTheSystemIsDown) {
  ModelRecord& model = Make();
  const int handle = model.Handle();
  TerminateModelSystem();
  EXPECT_EQ(GetModelMeshSemiTransparent(handle, 0), -1);
  InitModelHandleTypes();
}

}  // namespace
}  // namespace varur

namespace varur {
namespace {

TEST(ModelTextureCoords, ScaleTheFramesMatrixOrNothingAtAll) {
  ModelRecord model;
  model.textures.resize(1);
  ModelFrame frame;
  frame.texCoordMatrix.m[3][0] = 7;  // a left-over that an unused matrix must not bring in
  ModelMaterial material;
  EXPECT_FALSE(ModelTextureMatrix(model, frame, material));
  material.diffuseLayers = 1;
  material.diffuseTextures[0] = 0;
  model.textures[0].scaleU = 1.00005f;  // within the tolerance
  EXPECT_FALSE(ModelTextureMatrix(model, frame, material));

  model.textures[0].scaleU = 1.5f;
  model.textures[0].scaleV = 2;
  const MatrixF scaled = ModelTextureMatrix(model, frame, material).value();
  EXPECT_EQ(scaled.m[0][0], 1.5f);
  EXPECT_EQ(scaled.m[1][1], 2.0f);
  EXPECT_EQ(scaled.m[3][0], 0.0f);

  frame.texCoordMatrixInUse = true;
  EXPECT_EQ(ModelTextureMatrix(model, frame, material)->m[3][0], 7.0f);
}

}  // namespace
}  // namespace varur

namespace varur {
namespace {

TEST_F(ModelDraw, ChoosesTheMeshsBlendColoursAndOutline) {
  ModelRecord& model = Make();
  ModelMesh& mesh = model.meshes[0];
  ModelMaterial& material = model.materials[0];
  struct Case {
    int mode;
    bool multiplyAlpha;
    std::optional<BlendMode> expected;  // none: the device's blending is left as it is
  };
  for (const Case c : {Case{1, false, BlendMode::kAlpha},
                       {1, true, BlendMode::kPremultipliedAlpha},
                       {2, true, BlendMode::kPremultipliedAdd},
                       {3, false, BlendMode::kReverseSubtract},
                       {3, true, BlendMode::kPremultipliedSubtract},
                       {4, true, BlendMode::kMultiply},
                       {0, false, BlendMode::kNone},
                       {14, false, BlendMode::kReplace},
                       {5, false, std::nullopt},
                       {32, false, std::nullopt},
                       {-2, false, std::nullopt}}) {
    mesh.blendMode = c.mode;
    model.multiplyAlpha = c.multiplyAlpha;
    EXPECT_EQ(ModelMeshBlendMode(model, mesh, material), c.expected) << c.mode;
  }
  GetDrawState().drawingIntoShadowMap = true;
  EXPECT_EQ(ModelMeshBlendMode(model, mesh, material), BlendMode::kNone);  // also for mode -2
  GetDrawState().drawingIntoShadowMap = false;

  // The mesh's parameter, or the material's, times the opacity.
  material.blendParam = 128;
  mesh.combined.opacity = 0.5f;
  EXPECT_EQ(ModelMeshFactorAlpha(mesh, material), 64);
  mesh.blendParam = 255;
  mesh.combined.opacity = 1;
  EXPECT_EQ(ModelMeshFactorAlpha(mesh, material), 255);

  // Invisible through the diffuse alpha, also when that is the product with the scales.
  material.diffuse.alpha = 1e-7f;
  EXPECT_FALSE(ModelMeshColors(mesh, material));
  material.diffuse = {1, 1, 1, 1};
  mesh.combined.colorScaleInUse = true;
  mesh.combined.scales.diffuse = {0.5f, 1, 1, 1e-8f};
  EXPECT_FALSE(ModelMeshColors(mesh, material));
  mesh.combined.scales.diffuse = {0.5f, 1, 1, 1};
  EXPECT_EQ(ModelMeshColors(mesh, material)->diffuse, (ColorF{0.5f, 1, 1, 1}));

  // The camera shows a unit of the plane z = 0 as a pixel: 0.01 is widened to the default 1.125 pixels.
  ResetCameraForTarget({320, 96});
  material.outlineWidth = 0.01f;
  EXPECT_NEAR(ModelOutlineWidth(model.frames[0], material), 1.125f, 1e-4f);
  material.outlineMinWidth = 0.5f;
  EXPECT_NEAR(ModelOutlineWidth(model.frames[0], material), 0.5f, 1e-4f);
  material.outlineWidth = 3;
  EXPECT_EQ(ModelOutlineWidth(model.frames[0], material), 3.0f);
}

// Each packed instance is a block of the base's matrices per instance: its bone matrices, then one per frame.
TEST_F(ModelDraw, GathersEachPackedInstancesOwnMatricesForEveryCopyItDraws) {
  ModelRecord& model = Make();
  ModelBaseRecord& base = *LookupModelBase(base_);
  base.packDraw = true;
  base.boneMatrixCount = 2;
  base.matricesPerInstance = 2 + 4;
  ModelBaseTriangleList& list = base.lists[1];  // of frame 1
  list.packCount = 3;
  model.packInstanceCount = 7;
  // Entry e is told by its translation e + 1; the array holds five of the seven instances.
  for (int e = 0; e < 5 * base.matricesPerInstance; ++e)
    model.packMatrices.push_back({{{1, 0, 0, static_cast<float>(e + 1)}, {0, 1, 0, 0}, {0, 0, 1, 0}}});
  const auto drawn = [&] {
    std::vector<std::vector<float>> batches;
    ForEachPackedBatch(model, 1, [&](int instances, std::span<const Matrix3x4TF> matrices) {
      EXPECT_EQ(matrices.size(), static_cast<std::size_t>(instances * PackedMatricesPerInstance(list)));
      batches.emplace_back();
      for (const Matrix3x4TF& m : matrices) batches.back().push_back(m.m[0][3]);
    });
    return batches;
  };
  // Rigid: the matrix of frame 1 in each block, entry 6i + 3; instances 5 and 6 are missing and fold to nothing.
  EXPECT_EQ(drawn(), (std::vector<std::vector<float>>{{4, 10, 16}, {22, 28, 0}, {0}}));
  // Skinned by bones 1 and 0 of the frame's table, which point at bone matrices 0 and 1 of each block.
  list.type = ModelVertexType::kFourBone;
  list.bones = {1, 0};
  model.frames[1].bonePointers = {0, 1};
  EXPECT_EQ(drawn(), (std::vector<std::vector<float>>{{2, 1, 8, 7, 14, 13}, {20, 19, 26, 25, 0, 0}, {0, 0}}));
  // A batch whose matrices one draw cannot carry is not drawn at all; neither is a pack count of 0.
  EXPECT_TRUE(PackedBatchesFit(list, 6));
  EXPECT_FALSE(PackedBatchesFit(list, 5));
  list.packCount = 0;
  EXPECT_FALSE(PackedBatchesFit(list, 54));
  EXPECT_TRUE(drawn().empty());
}

}  // namespace
}  // namespace varur
