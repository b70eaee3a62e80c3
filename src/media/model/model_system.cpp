/*
 * Starts and ends the model system, keeps the handle tables of Models and bases, and ties their
 * lifetimes together by a reference count on the base. The system exists from InitModelHandleTypes
 * to TerminateModelSystem, and the lookups give null outside that span. AttachModelToBase adds a
 * reference and ModelRecord::OnDelete takes it back; a base goes once its own handle is deleted
 * and no Model holds it. The graphics listener deletes handles when a device ends, while the
 * vertex buffer functions release and rebuild device data with the handles left in place.
 */
#include "media/model/model_system.h"

#include <algorithm>
#include <memory>

#include "media/base/log.h"
#include "media/base/tracked.h"
#include "media/graphics/backend.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph.h"
#include "media/graphics/system.h"
#include "media/model/default_graphs.h"
#include "media/model/model_device.h"
#include "media/model/pending_draw.h"
#include "media/model/physics_teardown.h"
#include "media/model/shape_buffers.h"
#include "media/model/vertex_buffers.h"

namespace varur {
namespace {

// A change of the screen mode deletes every Model, and the end of graphics every base as well.
class ModelGraphicsListener : public GraphicsListener {
 public:
  void OnScreenModeChanging() override { modeChanging_ = true; }
  // A change may end several devices before one starts, and the bases must outlast all of them.
  void OnGraphicsStarted() override { modeChanging_ = false; }
  void OnGraphicsEnding() override {
    // Models go first, so that the bases are down to their handles' own references when the next
    // call deletes them.
    DeleteAllModelHandles();
    if (!modeChanging_) DeleteAllModelBaseHandles();
  }

 private:
  bool modeChanging_ = false;
};

// The listener lives in the same object as the tables, so it has to be unregistered before that
// object is destroyed.
struct ModelSystem : TrackedObject {
  ModelTables tables;
  ModelGraphicsListener listener;
};

std::unique_ptr<ModelSystem> modelSystem;
// Not owned here. It must be set before InitModelHandleTypes, which does nothing without it.
ModelDevice* modelDevice = nullptr;

// A negative value means no graph. Writing -1 back makes a second call on the same field do
// nothing.
void DeleteGraph(int& graph) {
  if (graph >= 0) DeleteHandleGeneric(graph);
  graph = -1;
}

void FlushEverythingPending() {
  if (Backend* const backend = GetDrawState().backend) backend->FlushVertexBatch();
  FlushPendingModelDraw();
}

}  // namespace

ModelDevice* GetModelDevice() { return modelDevice; }
void SetModelDevice(ModelDevice* device) { modelDevice = device; }

// A second start, or one without a device, changes nothing and still returns 0;
// IsModelSystemStarted tells the difference.
int InitModelHandleTypes() {
  if (modelSystem || !modelDevice) return 0;
  modelSystem = std::unique_ptr<ModelSystem>(new ModelSystem);
  AddGraphicsListener(modelSystem->listener);
  ResetModelDefaultGraphs();
  return 0;
}

int TerminateModelSystem() {
  if (!modelSystem) return 0;
  // This comes before the Models are deleted, because ModelRecord::OnDelete would otherwise draw
  // the pending pack while the system is ending.
  ForgetPendingModelDraw();
  modelSystem->tables.models.DeleteAll();
  modelSystem->tables.bases.DeleteAll();
  FreeModelDrawLists();
  FreeModelWorkBuffer();
  RemoveGraphicsListener(modelSystem->listener);
  modelSystem.reset();
  return 0;
}

bool IsModelSystemStarted() { return modelSystem != nullptr; }

// Dereferences the system without a test, unlike the two lookups below.
ModelTables& GetModelTables() { return modelSystem->tables; }

ModelBaseRecord* LookupModelBase(int base) { return modelSystem ? modelSystem->tables.bases.Get(base) : nullptr; }
ModelRecord* LookupModel(int model) { return modelSystem ? modelSystem->tables.models.Get(model) : nullptr; }

// Call it once for a Model: a second call would count two references, while OnDelete gives back
// one.
int AttachModelToBase(ModelRecord& model, int base) {
  ModelBaseRecord* const record = LookupModelBase(base);
  if (!record) return -1;
  model.baseHandle = base;
  model.base = record;
  record->models.push_back(&model);
  ++record->references;
  return 0;
}

int DeleteAllModelHandles() {
  if (!modelSystem) return -1;
  modelSystem->tables.models.DeleteAll();
  return 0;
}

int DeleteAllModelBaseHandles() {
  if (!modelSystem) return -1;
  // Each handle gives up its own reference once: a base that Models still hold stays, with its handle, until the
  // last of them goes.
  for (const int base : modelSystem->tables.bases.Handles()) modelSystem->tables.bases.Delete(base);
  return 0;
}

// False keeps the base alive. With 3 references, the handle's and two Models', the first delete
// leaves 2 and returns false; when the last Model brings the count to 0 it deletes the base again,
// and this second pass skips the decrement and frees it.
bool ModelBaseRecord::OnDelete() {
  // The handle gives up its own reference once, however often it is deleted; the Models give up theirs.
  if (!handleReleased) {
    handleReleased = true;
    --references;
  }
  if (references > 0) return false;

  ReleaseBaseVertexBuffers(Handle());
  // A replacement image belongs to whoever put it there.
  for (ModelBaseTexture& texture : textures) DeleteGraph(texture.graph);
  return true;
}

ModelBaseRecord::~ModelBaseRecord() = default;

bool ModelRecord::OnDelete() {
  // A pack that waits is drawn while its Model still exists.
  if (IsModelDrawPending(*this)) FlushModelPackNow();
  // A Model that was never attached has taken no reference, so there is nothing to give back.
  if (!base) return true;
  // Detaching reads the frames of the base, so it has to run while the base pointer is still set.
  for (int slot = 0; slot < static_cast<int>(attachments.size()); ++slot) DetachModelAnimSlot(Handle(), slot);
  ReleaseModelVertexBuffers(Handle());
  attachments.clear();
  attachmentStates.clear();
  // A world may exist without bodies, and must go all the same.
  ReleaseModelPhysics(*this);
  for (ModelTexture& texture : textures) {
    // Images set by the user are not touched; just the Model's own image is deleted.
    if (!texture.ownImage) continue;
    DeleteGraph(texture.ownGraph);
    texture.ownImage = false;
  }

  ModelBaseRecord* const holder = std::exchange(base, nullptr);
  std::erase(holder->models, this);
  // The count gets to 0 here only if the base's handle has already given up its reference.
  // Otherwise the base stays for further Models.
  if (--holder->references == 0 && modelSystem) modelSystem->tables.bases.Delete(baseHandle);
  return true;
}

ModelRecord::~ModelRecord() = default;

// Frames that the animation moved are marked so that their matrices are worked out again without
// it. An empty slot is no error: it returns 0 and still clears the Model's two flags at the end.
int DetachModelAnimSlot(int handle, int slot) {
  ModelRecord* const model = LookupModel(handle);
  if (!model || slot < 0 || slot >= static_cast<int>(model->attachments.size())) return -1;
  ModelAnimAttachment& attachment = model->attachments[static_cast<std::size_t>(slot)];
  if (attachment.used) {
    if (attachment.instance) {
      for (const ModelAnimTrack& track : attachment.instance->tracks) {
        // A track may name a frame that this Model does not have; it is skipped.
        if (track.frame < 0 || track.frame >= static_cast<int>(model->frames.size())) continue;
        model->matricesSetUp = false;
        model->frames[static_cast<std::size_t>(track.frame)].matrixChanged = true;
      }
    }
    attachment.instance.reset();
    attachment.used = false;
    // The state of this slot in each frame drops its track pointer together with the instance, so
    // no frame goes on following a released animation.
    for (int frame = 0; frame < static_cast<int>(model->frames.size()); ++frame) {
      AttachmentState& state = model->StateOf(frame, slot);
      state.track = nullptr;
      state.active = false;
    }
    model->shapeRefresh = true;
    for (std::size_t frame = 0; frame < model->frames.size(); ++frame) {
      // Frames without shapes in the base have no blended vertices to refresh.
      if (!model->base->frames[frame].shapes.empty()) model->frames[frame].shapeChanged = true;
    }
    --model->attachedAnimations;
  }
  model->animationFlag = false;
  model->matricesSetUp = false;
  return 0;
}

namespace {

// Where a frame and mesh index pair points: the Model itself, a frame, or a mesh. Null members for a bad index.
struct ModelPart {
  // Tells the Model itself, which is valid with both pointers null, from a bad index.
  bool valid = false;
  ModelFrame* frame = nullptr;
  ModelMesh* mesh = nullptr;
};

ModelPart FindModelPart(ModelRecord& model, int frame, int mesh) {
  const ModelBaseRecord& base = *model.base;
  const int frames = static_cast<int>(base.frames.size());
  if (mesh < 0) {
    if (frame < 0) return {true};
    if (frame >= frames) return {};
    return {true, &model.frames[static_cast<std::size_t>(frame)]};
  }
  // With a frame named, the mesh counts within it: mesh 1 of a frame whose firstMesh is 5 is mesh
  // 6 of the Model. With frame -1 the same mesh is named by 6 directly.
  if (frame >= 0 && frame < frames) {
    const ModelBaseFrame& owner = base.frames[static_cast<std::size_t>(frame)];
    if (mesh >= owner.meshCount) return {};
    const int index = owner.firstMesh + mesh;
    return {true, nullptr, &model.meshes[static_cast<std::size_t>(index)]};
  }
  if (mesh >= static_cast<int>(base.meshes.size())) return {};
  return {true, nullptr, &model.meshes[static_cast<std::size_t>(mesh)]};
}

}  // namespace

int ReleaseModelReferenceList(int handle, int frame, int first, int second, int mesh) {
  ModelRecord* const model = LookupModel(handle);
  if (!model) return -1;
  const ModelPart part = FindModelPart(*model, frame, mesh);
  if (!part.valid) return -1;
  // Makes 0 to 3 from the two flags: first set and second clear gives 2. A mesh keeps just two
  // lists, picked by the first flag alone.
  const std::size_t pair = (first ? 2u : 0u) + (second ? 1u : 0u);
  if (part.mesh)
    part.mesh->referenceLists[first ? 1 : 0].reset();
  else if (part.frame)
    part.frame->referenceLists[pair].reset();
  else
    model->referenceLists[pair].reset();
  return 0;
}

int ReleaseModelCollision(int handle, int frame, int mesh) {
  ModelRecord* const model = LookupModel(handle);
  if (!model) return -1;
  const ModelPart part = FindModelPart(*model, frame, mesh);
  if (!part.valid) return -1;
  if (part.mesh)
    part.mesh->collision.reset();
  else if (part.frame)
    part.frame->collision.reset();
  else
    model->collision.reset();
  return 0;
}

int ReleaseAllModelVertexBuffers() {
  // What is waiting to be drawn may still need the buffers, so it is drawn before they go.
  FlushEverythingPending();
  if (!modelSystem) return 0;
  for (const int base : modelSystem->tables.bases.Handles()) {
    WaitHandleAsyncLoad(base);
    ReleaseBaseVertexBuffers(base);
  }
  // The bases have already released the buffers of their loaded Models. This pass waits for the
  // Models still loading, and also reaches those whose base had no buffers set up.
  for (const int model : modelSystem->tables.models.Handles()) {
    WaitHandleAsyncLoad(model);
    ReleaseModelVertexBuffers(model);
  }
  return 0;
}

int RebuildAllModelVertexBuffers(bool async) {
  if (!modelSystem) return -1;
  FlushEverythingPending();
  for (const int base : modelSystem->tables.bases.Handles()) SetupModelBaseVertexBuffers(base, 1, async);
  return 0;
}

int ReleaseBaseVertexBuffers(int handle) {
  ModelBaseRecord* const base = LookupModelBase(handle);
  if (!base) return -1;
  if (!base->vertexBuffersSetUp) return 0;
  // The lists lose their buffer pointers and offsets along with the chains, so none refers to a
  // place in a chain that is gone.
  for (auto& chain : base->buffers) chain.clear();
  for (ModelBaseTriangleList& list : base->lists) {
    list.buffer = nullptr;
    list.firstVertex = 0;
    list.firstIndex = 0;
  }
  base->vertexBuffersSetUp = false;
  for (ModelRecord* const model : base->models) {
    // A Model still loading is left alone here; ReleaseAllModelVertexBuffers waits for it and
    // releases it afterwards.
    if (!model->IsLoading()) ReleaseModelVertexBuffers(model->Handle());
  }
  return 0;
}

int ReleaseModelVertexBuffers(int handle) {
  // Peek instead of LookupModel, which would complete a pending load first.
  ModelRecord* const model = modelSystem ? modelSystem->tables.models.Peek(handle) : nullptr;
  if (!model) return -1;
  for (ModelTriangleList& list : model->lists) {
    list.shape.vertices.reset();
    list.shape.positions.clear();
    // Clearing alone keeps the capacity, so the memory is asked back separately.
    list.shape.positions.shrink_to_fit();
  }
  return 0;
}

}  // namespace varur
