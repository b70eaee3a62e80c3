/*
 * Drives models and the bases they are made from through their lives: creation, reference
 * counting, buffer setup and loss, and teardown. The tests make a base first and then models on
 * it, since a model holds a reference on its base. After a deletion they look records up again by
 * handle, because a kept record reference would dangle. The fixture's device counts the buffers
 * that exist and records what was drawn, while physics objects are counted by two small subclasses
 * or left to the leak check.
 */
#include <gmock/gmock.h>

#include <atomic>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "media/base/async_load.h"
#include "media/base/clock.h"
#include "media/base/memory.h"
#include "media/base/scope_exit.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/graph_load.h"
#include "media/graphics/listeners.h"
#include "media/model/model_system.h"
#include "media/model/pending_draw.h"
#include "media/model/vertex_buffers.h"
#include "support/log_capture/log_capture.h"
#include "support/model_records/model_fixture.h"

namespace varur {
namespace {

// Graphics runs here without the model fixture, and the model system must stay down. Calls into it
// then give plain failure values, -1 or null, while ending a system that never started still
// returns 0.
TEST(ModelSystem, StaysDownWithoutAHardwareDevice) {
  const test::RunningGraphics graphics;
  InitModelHandleTypes();
  EXPECT_FALSE(IsModelSystemStarted());
  EXPECT_EQ(RebuildAllModelVertexBuffers(false), -1);
  EXPECT_EQ(LookupModel(MakeHandle(HandleType::kModel, 1, 0)), nullptr);
  EXPECT_EQ(TerminateModelSystem(), 0);
}

// The handle holds one reference on the base and each model another, so two models make three.
// Deleting the base's handle takes that to 2, and the base may go only when the second model drops
// the last one.
TEST(ModelSystem, KeepsABaseWhileItsModelsHoldIt) {
  test::RunningModels models;
  const int base = test::MakeBase({-1});
  const int first = test::MakeModel(base, {-1}).Handle();
  const int second = test::MakeModel(base, {-1}).Handle();

  // However often the handle is deleted, it gives up only its own reference.
  for (int attempt = 0; attempt < 3; ++attempt) DeleteHandleObject(base);
  ASSERT_NE(LookupModelBase(base), nullptr);
  EXPECT_EQ(LookupModelBase(base)->references, 2);

  // The base's own list of its models has to shrink with the deletion, or it would keep an entry
  // for a model that is gone.
  DeleteHandleObject(first);
  EXPECT_NE(LookupModelBase(base), nullptr);
  EXPECT_EQ(LookupModel(second)->base->models.size(), 1u);
  DeleteHandleObject(second);
  EXPECT_EQ(LookupModelBase(base), nullptr);
}

TEST(ModelSystem, DeletingAllBasesLeavesThoseThatModelsHoldAndTheirGraphsUntilTheModelsGo) {
  test::RunningModels models;
  const int base = test::MakeBase({-1});
  const int graph = CreateBlankGraph({4, 4});
  const int own = CreateBlankGraph({4, 4});
  const int replacement = CreateBlankGraph({4, 4});
  // The two graphs of this texture differ in ownership: the base deletes graph when it goes, but
  // replacementGraph stays with the caller.
  LookupModelBase(base)->textures.push_back({.graph = graph, .replacement = true, .replacementGraph = replacement});
  ModelRecord& model = test::MakeModel(base, {-1});
  // The flag and the graph go together: they give this model an image of its own, which has to be
  // deleted with the model and not with the base.
  model.textures[0].ownImage = true;
  model.textures[0].ownGraph = own;
  const int handle = model.Handle();

  // Only its handle holds this base, so the mass deletion frees it at once. The other base drops
  // from two references to one and stays.
  const int alone = test::MakeBase({-1});
  EXPECT_EQ(DeleteAllModelBaseHandles(), 0);
  EXPECT_EQ(LookupModelBase(alone), nullptr);
  ASSERT_NE(LookupModel(handle), nullptr);
  ASSERT_NE(LookupModelBase(base), nullptr);
  EXPECT_EQ(LookupModelBase(base)->references, 1);
  EXPECT_TRUE(IsGraphHandleValid(graph));
  EXPECT_EQ(DeleteAllModelBaseHandles(), 0);  // the handle's reference is already given up
  ASSERT_NE(LookupModelBase(base), nullptr);

  // One call sets off the whole chain: the model goes with its own graph, its reference was the
  // base's last, and so the base goes with its texture graph.
  EXPECT_EQ(DeleteHandleObject(handle), 0);
  EXPECT_EQ(LookupModel(handle), nullptr);
  EXPECT_EQ(LookupModelBase(base), nullptr);
  EXPECT_FALSE(IsGraphHandleValid(graph));
  EXPECT_FALSE(IsGraphHandleValid(own));
  EXPECT_TRUE(IsGraphHandleValid(replacement));  // whoever put it there deletes it
}

// Between the notice of a mode change and the next start, a base must outlive any number of device
// endings, here two. Models do not survive. Once a start has closed the mode change, the next
// ending counts as the real one and takes the bases too.
TEST(ModelSystem, KeepsBasesThroughAModeChangeWhoseFirstDeviceFails) {
  test::RunningModels models;
  const int base = test::MakeBase({-1});
  const int model = test::MakeModel(base, {-1}).Handle();
  NotifyGraphicsListeners(&GraphicsListener::OnScreenModeChanging);
  NotifyGraphicsListeners(&GraphicsListener::OnGraphicsEnding);  // the old device
  NotifyGraphicsListeners(&GraphicsListener::OnGraphicsEnding);  // a mode that failed after its device came up
  EXPECT_EQ(LookupModel(model), nullptr);
  EXPECT_NE(LookupModelBase(base), nullptr);

  NotifyGraphicsListeners(&GraphicsListener::OnGraphicsStarted);
  NotifyGraphicsListeners(&GraphicsListener::OnGraphicsEnding);  // a true end
  EXPECT_EQ(LookupModelBase(base), nullptr);
}

// Two frames with two meshes each give the model four meshes, numbered 0 to 3 across the frames. A
// frame argument of -1 makes the mesh number count over the whole model; with a frame given it
// counts within that frame, and mesh -1 then means the frame itself.
TEST(ModelSystem, ReleasesReferenceListsAndCollisionsWhereTheIndicesPoint) {
  test::RunningModels models;
  const int base = test::MakeBase({-1, 0}, 2);
  ModelRecord& model = test::MakeModel(base, {-1, 0});
  const int handle = model.Handle();
  model.meshes[3].referenceLists[1] = std::make_unique<ModelReferenceList>();
  model.frames[1].referenceLists[3] = std::make_unique<ModelReferenceList>();
  model.frames[1].collision = std::make_unique<ModelCollisionRecord>();

  // A mesh keeps one list per first selector, whatever the second.
  EXPECT_EQ(ReleaseModelReferenceList(handle, -1, 1, 0, 3), 0);
  EXPECT_EQ(model.meshes[3].referenceLists[1], nullptr);
  // The call above already released this list, since the second selector does not matter for a
  // mesh. Releasing an empty place still returns 0.
  EXPECT_EQ(ReleaseModelReferenceList(handle, -1, 1, 1, 3), 0);
  // Mesh 1 of frame 1 is mesh 3 of the Model.
  model.meshes[3].referenceLists[0] = std::make_unique<ModelReferenceList>();
  EXPECT_EQ(ReleaseModelReferenceList(handle, 1, 0, 0, 1), 0);
  EXPECT_EQ(model.meshes[3].referenceLists[0], nullptr);
  // With both selectors at 1 the frame's list 3 is meant, so unlike a mesh, a frame tells the
  // second selector apart.
  EXPECT_EQ(ReleaseModelReferenceList(handle, 1, 1, 1, -1), 0);
  EXPECT_EQ(model.frames[1].referenceLists[3], nullptr);
  EXPECT_EQ(ReleaseModelCollision(handle, 1, -1), 0);
  EXPECT_EQ(model.frames[1].collision, nullptr);

  // Each pair breaks one limit, the last one both: frame 2 of two, mesh 2 of a frame with two,
  // mesh 4 of a model with four. Nothing is clamped; the calls return -1.
  for (const auto& [frame, mesh] : {std::pair{2, -1}, {1, 2}, {-1, 4}, {5, 4}}) {
    EXPECT_EQ(ReleaseModelReferenceList(handle, frame, 0, 0, mesh), -1) << frame << " " << mesh;
    EXPECT_EQ(ReleaseModelCollision(handle, frame, mesh), -1) << frame << " " << mesh;
  }
}

TEST(ModelSystem, DetachingAnAnimationMarksItsFramesAndShapes) {
  test::RunningModels models;
  const int base = test::MakeBase({-1, 0});
  LookupModelBase(base)->frames[1].shapes.resize(1);
  ModelRecord& model = test::MakeModel(base, {-1, 0});
  model.attachments.resize(2);
  // One state for each slot and frame: two slots times two frames make four.
  model.attachmentStates.resize(4);
  model.attachments[1].used = true;
  model.attachments[1].instance = std::make_unique<ModelAnimInstance>();
  model.attachments[1].instance->tracks.push_back({.frame = 0});
  model.attachedAnimations = 1;
  // The state points into the track vector that the slot's instance owns, so a detach must clear
  // this pointer too, or it could outlive the track.
  model.StateOf(1, 1) = {true, 0.5f, &model.attachments[1].instance->tracks[0]};
  model.matricesSetUp = true;
  model.animationFlag = true;

  EXPECT_EQ(DetachModelAnimSlot(model.Handle(), 0), 0);  // an empty slot only clears the flags
  EXPECT_FALSE(model.animationFlag);
  EXPECT_FALSE(model.shapeRefresh);
  EXPECT_EQ(DetachModelAnimSlot(model.Handle(), 1), 0);
  EXPECT_FALSE(model.attachments[1].used);
  EXPECT_EQ(model.attachedAnimations, 0);
  EXPECT_FALSE(model.StateOf(1, 1).active);
  EXPECT_EQ(model.StateOf(1, 1).track, nullptr);
  // The slot's track names frame 0, whose matrix has to be worked out again. Only frame 1 has a
  // shape in the base, so it alone is marked for its shape.
  EXPECT_TRUE(model.frames[0].matrixChanged);
  EXPECT_TRUE(model.shapeRefresh);
  EXPECT_FALSE(model.frames[0].shapeChanged);
  EXPECT_TRUE(model.frames[1].shapeChanged);
  // Slots 0 and 1 exist, so 2 is the first number out of range.
  EXPECT_EQ(DetachModelAnimSlot(model.Handle(), 2), -1);
}

// Counts the objects that the teardown must delete.
int liveMotionStates = 0;
int liveShapes = 0;
// Bullet gives its motion states and shapes virtual destructors, so a delete through the base
// class pointer still reaches the count here.
struct CountedMotionState : btDefaultMotionState {
  CountedMotionState() { ++liveMotionStates; }
  ~CountedMotionState() override { --liveMotionStates; }
};
struct CountedShape : btSphereShape {
  CountedShape() : btSphereShape(1) { ++liveShapes; }
  ~CountedShape() override { --liveShapes; }
};

// Bullet's world only borrows the dispatcher, broadphase, solver and configuration handed to it.
// Each therefore stays in the record as a pointer of its own, to be deleted separately, and the
// world must go before the parts it uses.
void BuildWorld(ModelPhysicsWorld& physics) {
  physics.configuration = new btDefaultCollisionConfiguration;
  physics.dispatcher = new btCollisionDispatcher(physics.configuration);
  physics.broadphase = new btDbvtBroadphase;
  physics.solver = new btSequentialImpulseConstraintSolver;
  physics.world =
      new btDiscreteDynamicsWorld(physics.dispatcher, physics.broadphase, physics.solver, physics.configuration);
  // Only the record knows this object, as it is not set on the broadphase, so deleting the world
  // cannot free it.
  physics.pairCallback = new btGhostPairCallback;
}

TEST(ModelSystem, TearsAModelsWorldDownWithEverythingInIt) {
  test::RunningModels models;
  const int base = test::MakeBase({-1});
  // The counts in the base match what the test adds to the model below: two bodies and one joint.
  LookupModelBase(base)->rigidBodyCount = 2;
  LookupModelBase(base)->jointCount = 1;
  ModelRecord& model = test::MakeModel(base, {-1});
  BuildWorld(model.physics);
  std::vector<btRigidBody*> bodies;
  for (int i = 0; i < 2; ++i) {
    auto* const shape = new CountedShape;
    auto* const state = new CountedMotionState;
    auto* const body = new btRigidBody(1, state, shape);
    model.physics.world->addCollisionObject(body);
    bodies.push_back(body);
    // A btRigidBody deletes neither its shape nor its motion state, so the record keeps all three
    // pointers and the teardown has to delete each once.
    model.rigidBodies.push_back({.shape = shape, .body = body, .motionState = state});
  }
  static_cast<btDiscreteDynamicsWorld*>(model.physics.world)
      ->addConstraint(new btPoint2PointConstraint(*bodies[0], *bodies[1], {0, 0, 0}, {0, 0, 0}));
  model.joints.push_back({.constraint = model.physics.world->getConstraint(0)});
  // One step makes the world use its bodies and the constraint before the teardown.
  model.physics.world->stepSimulation(1.0f / 60);

  // From here on model and the pointers in bodies dangle; only the two counters may be read.
  DeleteHandleObject(model.Handle());
  EXPECT_EQ(liveShapes, 0);
  EXPECT_EQ(liveMotionStates, 0);
  // The sanitizers' leak check sees the rest: the world, its companions, the bodies and the constraint.
}

// The model has a world but neither bodies nor joints, so freeing the world must not depend on
// those lists having entries.
TEST(ModelSystem, TearsDownAWorldThatHasNoBodies) {
  test::RunningModels models;
  ModelRecord& model = test::MakeModel(test::MakeBase({-1}), {-1});
  BuildWorld(model.physics);
  ModelPhysicsWorld& physics = model.physics;
  DeleteHandleObject(model.Handle());
  SUCCEED();  // nothing of the world may be left for the leak check
  (void)physics;
}

TEST(ModelSystem, ReleasesAndRebuildsEveryBuffer) {
  test::RunningModels models;
  const int base = test::MakeBase({-1, 0});
  // A mesh that is a shape target gets vertices of its own in each model, which is why the count
  // below is 3 and not 2.
  LookupModelBase(base)->meshes[1].shapeTarget = true;
  LookupModelBase(base)->frames[1].shapes.resize(1);
  ModelRecord& model = test::MakeModel(base, {-1, 0});
  ASSERT_EQ(SetupModelBaseVertexBuffers(base, 0, false), 0);
  EXPECT_EQ(models.device.liveBuffers, 3);  // a vertex and an index buffer, and the shape target's own
  ASSERT_NE(model.lists[1].shape.vertices, nullptr);

  EXPECT_EQ(ReleaseAllModelVertexBuffers(), 0);
  EXPECT_EQ(models.device.liveBuffers, 0);
  // The flag and the pointers must be reset together with the release, as a stale pair would let a
  // draw use a freed buffer.
  EXPECT_FALSE(LookupModelBase(base)->vertexBuffersSetUp);
  EXPECT_EQ(LookupModelBase(base)->lists[0].buffer, nullptr);

  EXPECT_EQ(RebuildAllModelVertexBuffers(false), 0);
  EXPECT_EQ(models.device.liveBuffers, 3);
  EXPECT_NE(LookupModelBase(base)->lists[0].buffer, nullptr);
  EXPECT_TRUE(model.shapeRefresh);
}

// A failed setup has to leave the base as if it had not been tried: flag off and no buffer in any
// list. That lets the later rebuild, once the device works again, set the base up from the start.
TEST(ModelSystem, LeavesNothingWhenACreationFails) {
  test::RunningModels models;
  const int base = test::MakeBase({-1, -1});
  models.device.failCreation = true;
  EXPECT_EQ(SetupModelBaseVertexBuffers(base, 0, false), -1);
  EXPECT_FALSE(LookupModelBase(base)->vertexBuffersSetUp);
  for (const auto& list : LookupModelBase(base)->lists) EXPECT_EQ(list.buffer, nullptr);
  models.device.failCreation = false;
  EXPECT_EQ(RebuildAllModelVertexBuffers(false), 0);
  EXPECT_TRUE(LookupModelBase(base)->vertexBuffersSetUp);

  TerminateModelSystem();
  EXPECT_EQ(SetupModelBaseVertexBuffers(base, 0, false), -1);  // no such base any more
}

TEST(ModelSystem, MakesTheBuffersOfALoadingThreadOnTheMainThread) {
  test::RunningModels models;
  const int base = test::MakeBase({-1});
  LookupModelBase(base)->meshes[0].shapeTarget = true;
  LookupModelBase(base)->frames[0].shapes.resize(1);
  const ModelRecord& model = test::MakeModel(base, {-1});
  InitializeAsyncLoad();
  // Declared after the fixture, so it runs before the fixture's end: the loading threads stop
  // while the model system is still up, even when an ASSERT leaves the test early.
  const ScopeExit end(TerminateAsyncLoad);
  SetAsyncLoadThreadCount(1);
  StartAsyncLoadThreads(2);

  // Starts at 1, which is neither success nor failure, so a task that never ran cannot pass for
  // one that returned 0.
  std::atomic<int> result = 1;
  // Buffers may be made only on the main thread, so the loop below must keep serving requests
  // while it waits for the load. The lambda refers to locals, which stay alive until the count is
  // back at 0.
  ASSERT_TRUE(PostAsyncLoadData({[&] { result = SetupModelBaseVertexBuffers(base, 0, true); }}));
  while (GetPendingAsyncLoadCount() > 0) RunMainThreadRequests(), SleepMilliseconds(1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(models.device.created, 3);  // the base's two and the Model's own
  EXPECT_EQ(models.device.createdOffMainThread, 0);
  EXPECT_NE(model.lists[0].shape.vertices, nullptr);
}

// A pending pack refers to its model's data, so the deletion has to draw it first. Setting it
// installs a hook in the draw state, and the hook must be gone afterwards, or a later flush would
// reach a deleted model.
TEST(ModelSystem, DrawsAPendingPackBeforeItsModelGoes) {
  test::RunningModels models;
  ModelRecord& model = test::MakeModel(test::MakeBase({-1}), {-1});
  model.frames[0].localToWorld = {};
  LookupModelBase(model.baseHandle)->frames[0].noBox = true;
  SetPendingModelDraw(model);
  EXPECT_NE(GetDrawState().flushPendingModelDraw, nullptr);
  DeleteHandleObject(model.Handle());
  EXPECT_EQ(models.device.drawn, std::vector<int>{0});
  EXPECT_EQ(GetDrawState().flushPendingModelDraw, nullptr);
}

// The system, a base with its buffers and a Model live in tracked memory, tagged with the model code's files, and go
// back with them.
TEST(ModelSystem, KeepsItsRecordsInTrackedMemory) {
  const test::LogCapture log;
  // Taken before the fixture exists and compared after its scope has closed, so blocks allocated
  // by other code do not matter.
  const std::size_t blocks = GetTrackedAllocCount();
  {
    test::RunningModels models;
    const int base = test::MakeBase({-1});
    ModelRecord& model = test::MakeModel(base, {-1});
    ASSERT_EQ(SetupModelBaseVertexBuffers(base, 0, false), 0);
    SetPendingModelDraw(model);
    // The pack is drawn here, yet the dump after it must still list a block from pending_draw.h,
    // so that storage outlives the flush.
    ASSERT_EQ(FlushModelPackNow(), 0);
    DumpTrackedAllocs();
  }
  // The slash in front and the space behind pin down whole file names. The third pattern lacks the
  // start of its name and so accepts whatever stands before it.
  for (const char* file : {"/model_records.h ", "/model_system.cpp ", "ertex_buffers.cpp ", "/pending_draw.h "})
    EXPECT_THAT(log.Text(), testing::HasSubstr(file)) << file;
  EXPECT_EQ(GetTrackedAllocCount(), blocks);
}

}  // namespace
}  // namespace varur
