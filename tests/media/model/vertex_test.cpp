/*
 * Checks how vertices for models are laid out, put into device buffers, blended with shapes and
 * skinned, mostly by exact bytes and numbers. The layout tests write single vertices to memory;
 * the buffer and shape tests build records, run the setup and then read back what a recording
 * device was given. Setup picks a kind for each list, places the list in a buffer and fills it,
 * and a shape refresh later writes blended positions over that data. The draw state and the work
 * buffer outlive a test, so a test that changes one of them puts it back.
 */
#include <gmock/gmock.h>

#include <bit>
#include <climits>
#include <cstdint>

#include "media/graphics/draw_state.h"
#include "media/model/shape_buffers.h"
#include "media/model/skinning.h"
#include "media/model/vertex_buffers.h"
#include "media/model/vertex_layouts.h"
#include "support/log_capture/log_capture.h"
#include "support/model_records/model_fixture.h"

namespace varur {
namespace {

using test::ReadAt;

TEST(ModelVertexLayouts, HaveTheStridesAndCodesOfBothDevices) {
  struct Case {
    VertexGroup group;
    bool bump;
    int direct3D11, direct3D9WithTwoSets;
  };
  // A rigid vertex is position 12, normal 12, two colours 8 and two coordinate sets of 16 bytes
  // each, 64 in all. Tangent and binormal add 24. Every four bones add 20, four index bytes and
  // four float weights, so eight bones with a bump map need 64 + 24 + 40 = 128.
  for (const Case c : {Case{VertexGroup::kRigid, false, 64, 64},
                       {VertexGroup::kRigid, true, 88, 88},
                       {VertexGroup::kFourBone, false, 84, 84},
                       {VertexGroup::kFourBone, true, 108, 108},
                       {VertexGroup::kEightBone, false, 104, 104},
                       {VertexGroup::kEightBone, true, 128, 128}}) {
    EXPECT_EQ(GetModelVertexStrideD3D11(c.bump, c.group), c.direct3D11);
    EXPECT_EQ(ModelVertexStride(ModelLayout::kDirect3D9, {c.group, c.bump, 2}), c.direct3D9WithTwoSets);
  }
  // 0xD2 combines the Direct3D 9 flags for position (0x02), normal (0x10), diffuse (0x40) and
  // specular (0x80). With two sets, 0x200 is the set count, and the 2 at bits 16 and 18 gives each
  // set four floats, which matches the 16 bytes a set takes in the stride.
  EXPECT_EQ(ModelVertexFvf(ModelLayout::kDirect3D9, {VertexGroup::kRigid, false, 0}), 0xD2u);
  EXPECT_EQ(ModelVertexFvf(ModelLayout::kDirect3D9, {VertexGroup::kRigid, false, 2}),
            0xD2u | 0x200 | 2u << 16 | 2u << 18);
  // A skinned kind has no such code, and 0 says so.
  EXPECT_EQ(ModelVertexFvf(ModelLayout::kDirect3D9, {VertexGroup::kFourBone, false, 2}), 0u);
  // Index and FromIndex must undo each other for every kind, since buffers store their kind as
  // this number.
  for (int kind = 0; kind < kModelVertexKinds; ++kind) EXPECT_EQ(ModelVertexKind::FromIndex(kind).Index(), kind);
}

TEST(ModelVertexLayouts, WriteColoursSetsAndBonesInEachDevicesOrder) {
  // The source has one set while the kinds below ask for two, so the writer has to fill the second
  // itself.
  const std::array<std::array<float, 2>, 1> oneSet{{{0.25f, 0.75f}}};
  ModelVertexSource source;
  source.position = {1, 2, 3};
  source.normal = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
  source.diffuse = 0x80102030;
  source.specular = 0xFF405060;
  source.sets = oneSet;
  source.bones = {6, 9, 0, 0};
  source.weights = {0.75f, 0.25f};

  // 128 bytes is the largest stride in the table above, so any kind fits.
  std::array<std::byte, 128> out{};
  const ModelVertexKind four{VertexGroup::kFourBone, true, 2};
  // The writer returns the address just past the vertex, so the difference is its size: 64 + 24 +
  // 20 = 108.
  EXPECT_EQ(WriteModelVertex(ModelLayout::kDirect3D11, four, source, out.data()) - out.data(), 108);
  EXPECT_EQ(ReadAt<float>(out, 8), 3.0f);
  EXPECT_EQ(ReadAt<std::uint32_t>(out, 24), 0x80302010u);  // red first in memory
  EXPECT_EQ(ReadAt<float>(out, 32), 0.25f);
  EXPECT_EQ(ReadAt<float>(out, 48), 0.25f);  // the one set again as the second
  EXPECT_EQ(ReadAt<float>(out, 56), 1.0f);
  EXPECT_EQ(ReadAt<float>(out, 64), 1.0f);  // tangent
  EXPECT_EQ(ReadAt<std::uint8_t>(out, 88), 6);
  EXPECT_EQ(ReadAt<float>(out, 92), 0.75f);

  // The size is the same as for Direct3D 11 but the order is not: bone indices at 12, weights at
  // 16, normal at 56, colours from 68 and sets from 76. A reader with the wrong layout would
  // therefore get plausible sizes and wrong fields.
  EXPECT_EQ(WriteModelVertex(ModelLayout::kDirect3D9, four, source, out.data()) - out.data(), 76 + 32);
  EXPECT_EQ(ReadAt<std::uint8_t>(out, 13), 9);
  EXPECT_EQ(ReadAt<float>(out, 20), 0.25f);
  EXPECT_EQ(ReadAt<float>(out, 64), -1.0f);  // the normal after tangent and binormal
  EXPECT_EQ(ReadAt<std::uint32_t>(out, 68), 0x80102030u);
  EXPECT_EQ(ReadAt<float>(out, 92), 0.25f);  // set 1 repeats set 0

  // The array is not cleared between writes, so the zeros below must come from the writer filling
  // sets that the source lacks.
  source.sets = {};
  WriteModelVertex(ModelLayout::kDirect3D11, {VertexGroup::kRigid, false, 2}, source, out.data());
  EXPECT_EQ(ReadAt<float>(out, 32), 0.0f);
  EXPECT_EQ(ReadAt<float>(out, 48), 0.0f);
}

TEST(ModelVertexLayouts, SortListsIntoKinds) {
  test::RunningModels models;
  ModelBaseRecord& base = *LookupModelBase(test::MakeBase({-1}));
  ModelBaseTriangleList& list = base.lists[0];
  EXPECT_EQ(ModelVertexKindOf(ModelLayout::kDirect3D9, base, list)->Index(), 2);  // one set counts as two
  base.meshes[0].texCoordSets = 0;
  EXPECT_EQ(ModelVertexKindOf(ModelLayout::kDirect3D9, base, list)->Index(), 0);
  // The mesh still has no sets here, yet the Direct3D 11 kind below counts two, as that layout has
  // a fixed pair. The index is sets + 9 x (bump + 2 x group), so eight bones with a bump map give
  // 2 + 9 x (1 + 4) = 47.
  base.materials[0].normalMapLayers = 1;
  list.type = ModelVertexType::kEightBone;
  EXPECT_EQ(ModelVertexKindOf(ModelLayout::kDirect3D11, base, list)->Index(), 2 + 9 * (1 + 4));
  // A free-bone list has no vertex kind on Direct3D 9. On Direct3D 11 it takes the rigid one,
  // because its vertices reach the device already skinned.
  list.type = ModelVertexType::kFreeBone;
  EXPECT_FALSE(ModelVertexKindOf(ModelLayout::kDirect3D9, base, list));
  EXPECT_EQ(ModelVertexKindOf(ModelLayout::kDirect3D11, base, list)->group, VertexGroup::kRigid);
  list.type = ModelVertexType::kRigid;
  // Packed rigid lists are stored as four-bone ones, so that each copy can name its own matrix
  // through a bone index.
  base.packDraw = true;
  EXPECT_EQ(ModelVertexKindOf(ModelLayout::kDirect3D11, base, list)->group, VertexGroup::kFourBone);
}

TEST(ModelVertexBuffers, SpreadListsOverBuffersAtTheirLimits) {
  test::RunningModels models;
  ModelBaseRecord& base = *LookupModelBase(test::MakeBase({-1, -1, -1, -1}));
  base.lists[0].vertexCount = kModelBufferVertexLimit;  // reaches the limit alone, and is placed all the same
  base.lists[1].vertexCount = 0x30000;
  base.lists[2].vertexCount = 0x2FFFF;
  base.lists[3].indices.clear();  // nothing to draw
  PlaceModelTriangleLists(ModelLayout::kDirect3D11, base);

  // Chains are found by the index of the kind, and 2 is rigid without a bump map and with two
  // sets. List 0 fills the first buffer, so list 1 opens a second, where list 2 follows at vertex
  // 0x30000 and, after list 1's three indices, at index 3.
  const auto& chain = base.buffers[2];
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(base.lists[0].buffer, chain[0].get());
  EXPECT_EQ(base.lists[1].buffer, chain[1].get());
  EXPECT_EQ(base.lists[2].buffer, chain[1].get());
  EXPECT_EQ(base.lists[2].firstVertex, 0x30000);
  EXPECT_EQ(base.lists[2].firstIndex, 3);
  EXPECT_EQ(chain[1]->vertexCount, 0x5FFFF);
  // The last list crosses the limit into a buffer of its own, which holds no index and so is not made.
  EXPECT_EQ(base.lists[3].buffer, nullptr);
}

TEST(ModelVertexBuffers, RepeatPackedListsWithTheirOwnMatrices) {
  test::RunningModels models;
  const int handle = test::MakeBase({-1});
  ModelBaseRecord& base = *LookupModelBase(handle);
  base.packDraw = true;
  base.lists[0].packCount = 3;
  base.lists[0].outlineIndices = {2, 1, 0};
  ASSERT_EQ(SetupModelBaseVertexBuffers(handle, 7, false), 0);
  EXPECT_EQ(base.setupArgument, 7);
  EXPECT_EQ(SetupModelBaseVertexBuffers(handle, 0, false), 0);  // already set up: nothing new
  // One vertex buffer and one index buffer; the repeated setup must not add to them.
  EXPECT_EQ(models.device.created, 2);

  // Three copies of a triangle give 9 vertices and 9 indices, and the 9 outline indices follow in
  // the same index buffer, from index 9 or byte 18.
  const ModelVertexBuffer& buffer = *base.lists[0].buffer;
  EXPECT_EQ(buffer.vertexCount, 9);
  EXPECT_EQ(buffer.indexCount, 18);
  EXPECT_EQ(base.lists[0].firstOutlineIndex, 9);
  const auto& vertices = static_cast<test::RecordingDevice::Buffer&>(*buffer.vertices).bytes;
  const auto& indices = static_cast<test::RecordingDevice::Buffer&>(*buffer.indices).bytes;
  // The stride of 84 is that of a four-bone vertex, with indices at byte 64 and weights at 68. A
  // bone index counts matrix rows, three to a matrix, so copies 0, 1 and 2 hold 0, 3 and 6, each
  // with the whole weight. The vertex indices move by three per copy as well, because a copy has
  // three vertices.
  for (int copy = 0; copy < 3; ++copy) {
    const std::size_t at = static_cast<std::size_t>(copy * 3) * 84;
    EXPECT_EQ(ReadAt<std::uint8_t>(vertices, at + 64), 3 * copy);
    EXPECT_EQ(ReadAt<float>(vertices, at + 68), 1.0f);
    EXPECT_EQ(ReadAt<std::uint16_t>(indices, static_cast<std::size_t>(copy) * 6), 3 * copy);
    EXPECT_EQ(ReadAt<std::uint16_t>(indices, 18 + static_cast<std::size_t>(copy) * 6), 3 * copy + 2);
  }
}

TEST(ModelVertexBuffers, OffsetTheBonesOfPackedSkinnedCopies) {
  test::RunningModels models;
  ModelBaseRecord& base = *LookupModelBase(test::MakeBase({-1}));
  ModelBaseTriangleList& list = base.lists[0];
  list.type = ModelVertexType::kFourBone;
  list.bones.resize(10);
  list.positions[0].bones[0] = 2;
  // Bone 2 starts at row 2 x 3 = 6. The second copy skips the list's ten bones first: (10 + 2) x 3
  // = 36.
  EXPECT_EQ(ModelVertexSourceOf(base, list, 0, 0, {}).bones[0], 6);
  EXPECT_EQ(ModelVertexSourceOf(base, list, 0, 1, {}).bones[0], 36);
}

class ModelShapes : public testing::Test {
 protected:
  // Sets up one triangle with its vertices at x = 0, 1 and 2, and a shape that moves vertex 1 by 2
  // along y and vertex 2 by 4 along z. The frame has a rate of 0.25 itself and two attached
  // animations play the same track of 0.5. The second must not count: it would add another 1.0 x
  // 0.5 to the rate.
  ModelShapes() {
    base_ = test::MakeBase({-1});
    ModelBaseRecord& base = *LookupModelBase(base_);
    base.meshes[0].shapeTarget = true;
    base.frames[0].shapes.push_back({0, 1});
    base.shapeMeshes.push_back({0, {{1, {0, 2, 0}}, {2, {0, 0, 4}}}});
    model_ = &test::MakeModel(base_, {-1});
    model_->frames[0].shapeStates[0] = {ShapeRateKind::kBlended, 0.25f};
    model_->attachments.resize(2);
    model_->attachmentStates.resize(2);
    model_->attachments[1].drivesNoShapes = true;
    model_->StateOf(0, 0) = {true, 0.5f, &track_};
    model_->StateOf(0, 1) = {true, 1.0f, &track_};
  }

  VectorF Blended(int vertex) const { return model_->meshes[0].shapeVertices[static_cast<std::size_t>(vertex)]; }
  // Reads what the device received, not the model's copy: 64 is the rigid stride and y lies 4
  // bytes into the position.
  float WrittenY(int vertex) const {
    const auto& bytes = static_cast<test::RecordingDevice::Buffer&>(*model_->lists[0].shape.vertices).bytes;
    return ReadAt<float>(bytes, static_cast<std::size_t>(vertex) * 64 + 4);
  }

  test::RunningModels models_;
  int base_ = -1;
  ModelRecord* model_ = nullptr;
  ModelAnimTrack track_{0, {0.5f}};
};

TEST_F(ModelShapes, BlendTheRatesOfAttachedAnimationsIntoTheirOwnBuffer) {
  ASSERT_EQ(SetupModelBaseVertexBuffers(base_, 0, false), 0);
  ASSERT_NE(model_->lists[0].shape.vertices, nullptr);
  EXPECT_EQ(RefreshModelShapeVertexBuffers(model_->Handle()), 0);
  // 0.25 of its own and 0.5 x 0.5 from the one slot that drives shapes.
  EXPECT_EQ(Blended(1), (VectorF{1, 1, 0}));
  EXPECT_EQ(Blended(2), (VectorF{2, 0, 2}));
  EXPECT_EQ(WrittenY(1), 1.0f);
  EXPECT_EQ(models_.device.updates, 1);

  EXPECT_EQ(RefreshModelShapeVertexBuffers(model_->Handle()), 0);  // nothing was due
  EXPECT_EQ(models_.device.updates, 1);

  // An own rate leaves the attached animations out, or y would be 0.5. One this small counts as
  // none: the exact comparison would fail on the 1.8e-7 it would otherwise add.
  model_->frames[0].shapeStates[0] = {ShapeRateKind::kOwn, 9.0e-8f};
  model_->shapeRefresh = model_->frames[0].shapeChanged = true;
  RefreshModelShapeVertexBuffers(model_->Handle());
  EXPECT_EQ(Blended(1), (VectorF{1, 0, 0}));

  model_->frames[0].shapeStates[0] = {ShapeRateKind::kOwn, 1};
  // At a rate of 1 the buffer would hold y = 2, but with blending off it gets the unmoved
  // position.
  model_->shapeBlendingOff = true;
  model_->shapeRefresh = model_->frames[0].shapeChanged = true;
  RefreshModelShapeVertexBuffers(model_->Handle());
  EXPECT_EQ(WrittenY(1), 0.0f);
}

TEST_F(ModelShapes, GoToTheModelsOwnRecordsWhereTheDeviceHasNoBuffer) {
  // Layout and list type have to be set before the setup, which chooses the kind from them.
  // Without a kind there is no shape buffer, and the refresh writes the same blend, at a rate of
  // 0.5, into the list's own positions.
  models_.device.layout = ModelLayout::kDirect3D9;
  LookupModelBase(base_)->lists[0].type = ModelVertexType::kFreeBone;
  LookupModelBase(base_)->lists[0].maxInfluences = 1;
  ASSERT_EQ(SetupModelBaseVertexBuffers(base_, 0, false), 0);
  EXPECT_EQ(model_->lists[0].shape.vertices, nullptr);
  model_->shapeRefresh = model_->frames[0].shapeChanged = true;
  RefreshModelShapeVertexBuffers(model_->Handle());
  EXPECT_EQ(model_->lists[0].positions[1].position, (VectorF{1, 1, 0}));
}

TEST_F(ModelShapes, TakeTheBlendInTheModelsOwnRecordsWhereDirect3D9CannotMakeTheirBuffer) {
  models_.device.layout = ModelLayout::kDirect3D9;
  ASSERT_EQ(SetupModelBaseVertexBuffers(base_, 0, false), 0);
  // Dropping the buffer and clearing both flags makes sure that what follows comes from the failed
  // setup. It still returns 0 here, and marks the shapes as due so that the next refresh fills the
  // records in place of the buffer.
  model_->lists[0].shape.vertices.reset();
  model_->shapeRefresh = model_->frames[0].shapeChanged = false;

  models_.device.failCreation = true;
  EXPECT_EQ(SetupModelShapeVertexBuffers(model_->Handle(), false), 0);
  EXPECT_TRUE(model_->shapeRefresh);
  EXPECT_TRUE(model_->frames[0].shapeChanged);
  RefreshModelShapeVertexBuffers(model_->Handle());
  EXPECT_EQ(model_->lists[0].positions[1].position, (VectorF{1, 1, 0}));
}

TEST(ModelShapeBuffers, StopAtTheFirstThatTheDeviceCannotMake) {
  test::RunningModels models;
  const int handle = test::MakeBase({-1}, 2);
  ModelBaseRecord& base = *LookupModelBase(handle);
  for (ModelBaseMesh& mesh : base.meshes) mesh.shapeTarget = true;
  base.frames[0].shapes.push_back({0, 0});
  ModelRecord& model = test::MakeModel(handle, {-1});
  ASSERT_EQ(SetupModelBaseVertexBuffers(handle, 0, false), 0);
  for (ModelTriangleList& list : model.lists) list.shape.vertices.reset();

  // The setup above made its buffers, so attempts are counted afresh. On the default Direct3D 11
  // layout a failure is an error, and although both meshes are shape targets the second is not
  // tried.
  models.device.failCreation = true;
  models.device.attempts = 0;
  EXPECT_EQ(SetupModelShapeVertexBuffers(model.Handle(), false), -1);
  EXPECT_EQ(models.device.attempts, 1);
}

TEST(ModelWorkBuffer, GrowsWithHeadroomAndNeverShrinks) {
  // A new size is the request plus 16384, rounded up to a multiple of 16: 100 + 16384 = 16484
  // becomes 16496. Asking for exactly that much fits already, so nothing is added.
  EXPECT_EQ(SetupModelWorkBuffer(100), 0);
  EXPECT_EQ(ModelWorkBuffer().size(), 16496u);
  EXPECT_EQ(SetupModelWorkBuffer(16496), 0);
  EXPECT_EQ(ModelWorkBuffer().size(), 16496u);
  FreeModelWorkBuffer();
}

// Rounded up with its headroom, this size is past what the tracked heap hands out.
TEST(ModelWorkBuffer, SaysOnOneLineThatItCouldNotGrow) {
  const test::LogCapture log;
  // The request is 2147467248, and 16384 more makes 2147483632, the largest multiple of 16 that an
  // int holds. The size thus does not overflow, and the message names this enlarged size, not the
  // one asked for.
  EXPECT_EQ(SetupModelWorkBuffer(INT_MAX - 16399), -1);
  EXPECT_THAT(log.Text(),
              testing::EndsWith("\nモデル処理用の汎用バッファの作成に失敗しました( サイズ 2147483632 byte )\n"));
  EXPECT_TRUE(ModelWorkBuffer().empty());
}

// Each inner row gives one output coordinate, with the translation in its fourth column.
Matrix3x4TD Translation(double x, double y, double z) { return {{{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}}}; }

TEST(ModelSkinning, WeighsBonesAsTheVerticesSay) {
  test::RunningModels models;
  ModelBaseRecord& base = *LookupModelBase(test::MakeBase({-1}));
  ModelBaseTriangleList& list = base.lists[0];
  list.type = ModelVertexType::kFourBone;
  // A vertex names a bone by its place in the list's table, which leads to the frame's table and
  // from there to a matrix. Vertex 1 takes half of each bone: (1, 0, 0) + 0.5 x (0, 20, 0) + 0.5 x
  // (10, 0, 0) = (6, 10, 0).
  list.bones = {1, 0};
  list.positions[0].weights = {1, 0, 0, 0};
  list.positions[0].bones = {0};
  list.positions[1].weights = {0.5f, 0.5f, 0, 0};
  list.positions[1].bones = {0, 1};
  list.positions[2].weights = {0.5f, 0.25f, 0, 0};
  list.positions[2].bones = {1, 0};
  ModelRecord& model = test::MakeModel(base.Handle(), {-1});
  model.boneMatrices = {Translation(10, 0, 0), Translation(0, 20, 0)};
  model.frames[0].bonePointers = {0, 1};

  std::vector<SkinnedVertex> out(3);
  SkinListVertices(model, 0, out);
  EXPECT_EQ(out[0].position, (VectorF{0, 20, 0}));  // list bone 0 is frame bone 1
  EXPECT_EQ(out[1].position, (VectorF{6, 10, 0}));
  EXPECT_EQ(out[2].position, (VectorF{2 * 0.75f + 5, 5, 0}));  // weights are not made to add up to 1
  EXPECT_EQ(out[2].normal, (VectorF{0, 0, -0.75f}));

  list.type = ModelVertexType::kFreeBone;
  list.maxInfluences = 2;
  // Two entries per vertex, with -1 ending a shorter row. These indices go straight to the frame's
  // table: through the list's {1, 0}, vertex 0 would land at x = 10 instead of y = 20.
  list.influences = {{1, 1}, {-1, 0}, {0, 0.5f}, {-1, 0}, {0, 0.5f}, {1, 0.5f}};
  SkinListVertices(model, 0, out);
  EXPECT_EQ(out[0].position, (VectorF{0, 20, 0}));
  EXPECT_EQ(out[1].position, (VectorF{5.5f, 0, 0}));  // half of the one bone, translation too
  EXPECT_EQ(out[2].position, (VectorF{7, 10, 0}));
}

// A list's own bones decide, or for a free-bone list every entry of its frame's bone table.
// 0.3 of a 1.1 scale and 0.7 of the identity give 1.03 (0x3F83D70A in either precision) and take x = 1.3 to
// 0x3FAB6459 summed in floats, to 0x3FAB645A summed in doubles (worked out beside the code).
TEST(ModelSkinning, SumsInDoublesOnlyWithTheDoublePrecisionSwitch) {
  test::RunningModels models;
  ModelBaseRecord& base = *LookupModelBase(test::MakeBase({-1}));
  ModelBaseTriangleList& list = base.lists[0];
  list.type = ModelVertexType::kFourBone;
  list.bones = {0, 1};
  list.positions[0] = {.position = {1.3f, 0, 0}, .normal = {1, 0, 0}, .weights = {0.3f, 0.7f, 0, 0}, .bones = {0, 1}};
  ModelRecord& model = test::MakeModel(base.Handle(), {-1});
  // The float 1.1 is widened, so both precisions start from the same matrix and differ only in how
  // they sum.
  const double scale = 1.1f;
  model.boneMatrices = {{{{scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, scale, 0}}}, Translation(0, 0, 0)};
  model.frames[0].bonePointers = {0, 1};

  std::vector<SkinnedVertex> out(3);
  struct Case {
    bool doubles;
    std::uint32_t x;
  };
  for (const auto [doubles, x] : {Case{false, 0x3FAB6459}, Case{true, 0x3FAB645A}}) {
    // The switch is global, so it is set for each case and turned off after the loop for the tests
    // that follow.
    GetDrawState().doublePrecisionMatrices = doubles;
    SkinListVertices(model, 0, out);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[0].position.x), x) << doubles;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(out[0].normal.x), 0x3F83D70Au) << doubles;
  }
  GetDrawState().doublePrecisionMatrices = false;
}

TEST(ModelSkinning, AsksForUnitNormalsWhereTheListsBonesScale) {
  test::RunningModels models;
  ModelBaseRecord& base = *LookupModelBase(test::MakeBase({-1}));
  ModelBaseTriangleList& list = base.lists[0];
  list.type = ModelVertexType::kFourBone;
  list.bones = {1};
  ModelRecord& model = test::MakeModel(base.Handle(), {-1});
  // Matrix 0 doubles x and matrix 1 only moves. A four-bone list that names just bone 1 therefore
  // keeps its normals' lengths, while the free-bone list below is judged by the frame's whole
  // table, matrix 0 included.
  model.boneMatrices = {{{{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}, Translation(0, 20, 0)};
  model.frames[0].bonePointers = {0, 1};
  EXPECT_FALSE(ListBonesNeedNormalizing(model, 0));
  list.bones = {1, 0};
  EXPECT_TRUE(ListBonesNeedNormalizing(model, 0));
  list.bones = {1};
  list.type = ModelVertexType::kFreeBone;
  EXPECT_TRUE(ListBonesNeedNormalizing(model, 0));
}

TEST(ModelSkinning, MultipliesTransformsInTheirOrder) {
  const Matrix3x4TD turn{{{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}}};  // x to y
  // The left transform acts first: the origin moves to (1, 0, 0) and is then turned to (0, 1, 0).
  // In the other order it would end at (1, 0, 0).
  const Matrix3x4TD product = MultiplyMatrix3x4TD(Translation(1, 0, 0), turn);
  const VectorD moved = TransformByMatrix3x4(product, {0, 0, 0});
  EXPECT_EQ(moved.x, 0);
  EXPECT_EQ(moved.y, 1);
  const Matrix3x4TD scaled{{{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  const Matrix3x4TD* const matrices[] = {&turn, &scaled};
  // A turn keeps lengths; a single scaling matrix among those given is enough to ask for
  // normalizing.
  EXPECT_FALSE(NeedsNormalizing(std::span(matrices).first(1)));
  EXPECT_TRUE(NeedsNormalizing(matrices));
}

}  // namespace
}  // namespace varur
