/*
 * Keeps a Model's shape-target meshes in step with their shape rates. The set-up walks the frames
 * that have shapes, makes the missing storage for each list and marks the owning frame as changed.
 * The refresh then puts the marked meshes back to their base positions, adds each shape's offsets
 * times its rate, and writes the result list by list to a device buffer or to position records in
 * memory. Both go by the same two flags, one on the Model and one on the frame, so a refresh with
 * nothing marked costs almost nothing. Vertices on their way to a device buffer are assembled in
 * one work block shared by all Models.
 */
#include "media/model/shape_buffers.h"

#include <cstring>

#include "media/base/async_load.h"
#include "media/base/buffer.h"
#include "media/base/log.h"
#include "media/model/model_device.h"
#include "media/model/model_system.h"
#include "media/model/vertex_layouts.h"

namespace varur {
namespace {

// Rates below this move nothing.
constexpr float kSmallestShapeRate = 1.0e-7f;

// Shared by every list and Model, so its contents hold only until the next list is assembled.
TrackedBuffer<std::byte> workBuffer;

// Whether this device draws the list from a buffer of its own.
bool DrawsFromBuffer(const ModelDevice& device, const ModelBaseTriangleList& list) {
  // On Direct3D 11 a free-bone list keeps its blend in a plain position array, which WriteList
  // fills before it comes to ask this.
  if (device.Layout() == ModelLayout::kDirect3D11) return list.type != ModelVertexType::kFreeBone;
  return list.type == ModelVertexType::kRigid ? device.TakesModelBuffers() : device.TakesDeclaredKinds();
}

// The base list and the Model's own list share one index, so the visitor gets matching pairs.
// Meshes that no shape moves are passed over.
template <typename Visit>
void ForShapeLists(ModelRecord& model, const ModelBaseFrame& frame, Visit&& visit) {
  const ModelBaseRecord& base = *model.base;
  for (int m = frame.firstMesh; m < frame.firstMesh + frame.meshCount; ++m) {
    const ModelBaseMesh& mesh = base.meshes[static_cast<std::size_t>(m)];
    if (!mesh.shapeTarget) continue;
    for (int l = mesh.firstList; l < mesh.firstList + mesh.listCount; ++l)
      visit(m, base.lists[static_cast<std::size_t>(l)], model.lists[static_cast<std::size_t>(l)]);
  }
}

// A rate of the kOwn kind stands alone; any other has the attached tracks added by their blend
// rates. With 0.2 in the state and one active track giving 0.6 at blend 0.5, the result is 0.2 +
// 0.3 = 0.5. The sum is not clamped.
float RateOf(const ModelRecord& model, int frame, int shape) {
  const ShapeState& state = model.frames[static_cast<std::size_t>(frame)].shapeStates[static_cast<std::size_t>(shape)];
  if (state.rateKind == ShapeRateKind::kOwn) return state.rate;
  float rate = state.rate;
  const std::size_t slots = model.attachments.size();
  for (std::size_t slot = 0; slot < slots; ++slot) {
    if (model.attachments[slot].drivesNoShapes) continue;
    // The states are laid out frame by frame: with 3 slots, frame 2 and slot 1 are at 2 * 3 + 1 =
    // 7.
    const AttachmentState& attached = model.attachmentStates[static_cast<std::size_t>(frame) * slots + slot];
    if (!attached.active || !attached.track) continue;
    const auto& rates = attached.track->shapeRates;
    // A track may know fewer shapes than the frame; those beyond its end get nothing from it.
    if (static_cast<std::size_t>(shape) < rates.size())
      rate += attached.blendRate * rates[static_cast<std::size_t>(shape)];
  }
  return rate;
}

// Adds to what shapeVertices already holds, so the positions must have been put back to the base
// first; a second call without that would count every offset twice.
void BlendFrame(ModelRecord& model, int frameIndex) {
  const ModelBaseRecord& base = *model.base;
  const ModelBaseFrame& frame = base.frames[static_cast<std::size_t>(frameIndex)];
  for (int shape = 0; shape < static_cast<int>(frame.shapes.size()); ++shape) {
    const ShapeState& state =
        model.frames[static_cast<std::size_t>(frameIndex)].shapeStates[static_cast<std::size_t>(shape)];
    if (state.rateKind != ShapeRateKind::kBlended && state.rateKind != ShapeRateKind::kOwn) continue;
    const float rate = RateOf(model, frameIndex, shape);
    // Written as a negated comparison so that a NaN rate is skipped too, along with negative ones.
    if (!(rate >= kSmallestShapeRate)) continue;
    const ModelBaseShape& entry = frame.shapes[static_cast<std::size_t>(shape)];
    for (int s = entry.firstShapeMesh; s < entry.firstShapeMesh + entry.shapeMeshCount; ++s) {
      const ModelShapeMesh& shapeMesh = base.shapeMeshes[static_cast<std::size_t>(s)];
      TrackedVector<VectorF>& target = model.meshes[static_cast<std::size_t>(shapeMesh.mesh)].shapeVertices;
      for (const ShapeVertex& vertex : shapeMesh.vertices) {
        // This also covers a target mesh whose blended positions have not been sized yet.
        if (vertex.meshVertex < 0 || static_cast<std::size_t>(vertex.meshVertex) >= target.size()) continue;
        VectorF& position = target[static_cast<std::size_t>(vertex.meshVertex)];
        // Shapes add up on a shared vertex: offsets of 4 and 8 at rates 0.5 and 0.25 move it by 2
        // + 2 = 4.
        position = position + vertex.positionOffset * rate;
      }
    }
  }
}

// A list numbers its vertices on its own and goes through meshVertices to reach the mesh's. List
// vertices that name the same mesh vertex therefore move together and leave no gap.
VectorF BlendedPosition(const ModelRecord& model, const ModelBaseTriangleList& list, int vertex) {
  const TrackedVector<VectorF>& blended = model.meshes[static_cast<std::size_t>(list.mesh)].shapeVertices;
  return blended[static_cast<std::size_t>(list.meshVertices[static_cast<std::size_t>(vertex)])];
}

// Brings one list up to date in whichever of three places it is drawn from: the Direct3D 11
// position array, its own device buffer, or the Model's position records. The mesh's blended
// positions must be complete by then.
void WriteList(ModelDevice& device, ModelRecord& model, const ModelBaseTriangleList& list, ModelTriangleList& own) {
  const ModelBaseRecord& base = *model.base;
  const bool direct3D11 = device.Layout() == ModelLayout::kDirect3D11;
  if (direct3D11 && list.type == ModelVertexType::kFreeBone) {
    if (own.shape.positions.empty()) return;
    for (int vertex = 0; vertex < list.vertexCount; ++vertex)
      own.shape.positions[static_cast<std::size_t>(vertex)] = BlendedPosition(model, list, vertex);
    return;
  }
  if (DrawsFromBuffer(device, list) && own.shape.vertices && list.buffer) {
    const ModelVertexBuffer& buffer = *list.buffer;
    // Written as one unpacked copy in the list's own group.
    ModelVertexKind kind = ModelVertexKind::FromIndex(buffer.kind);
    // The number of a list type serves as its vertex group, except for free-bone lists, which go
    // in as group 0. Only Direct3D 9 gets here with one of those.
    kind.group = static_cast<VertexGroup>(list.type == ModelVertexType::kFreeBone ? 0 : static_cast<int>(list.type));
    const int size = buffer.stride * list.vertexCount;
    if (SetupModelWorkBuffer(size) < 0) return;
    std::byte* out = workBuffer.data();
    for (int vertex = 0; vertex < list.vertexCount; ++vertex) {
      WriteModelVertex(device.Layout(), kind,
                       ModelVertexSourceOf(base, list, vertex, 0, BlendedPosition(model, list, vertex)), out);
      out += buffer.stride;
    }
    // The work block may be longer than this list needs, so the upload is cut to the list's own
    // size.
    device.UpdateBuffer(*own.shape.vertices, std::span(workBuffer.data(), static_cast<std::size_t>(size)));
    return;
  }
  if (direct3D11) return;
  // Drawn from system memory: the Model's own position records take the blend.
  if (own.positions.size() < list.positions.size()) own.positions = list.positions;
  for (int vertex = 0; vertex < list.vertexCount; ++vertex)
    own.positions[static_cast<std::size_t>(vertex)].position = BlendedPosition(model, list, vertex);
}

}  // namespace

int SetupModelShapeVertexBuffers(int handle, bool async) {
  if (!IsModelSystemStarted()) return -1;
  ModelRecord* const model = async ? GetModelTables().models.Peek(handle) : LookupModel(handle);
  ModelDevice* const device = GetModelDevice();
  if (!model || !device) return -1;
  // Such a device draws no list from a buffer, so there is nothing to make, and that counts as
  // success.
  if (device->Layout() == ModelLayout::kDirect3D9 && !device->TakesModelBuffers() && !device->TakesDeclaredKinds())
    return 0;

  const ModelBaseRecord& base = *model->base;
  for (int f = 0; f < static_cast<int>(base.frames.size()); ++f) {
    const ModelBaseFrame& frame = base.frames[static_cast<std::size_t>(f)];
    if (frame.shapes.empty()) continue;
    int result = 0;
    ForShapeLists(*model, frame, [&](int mesh, const ModelBaseTriangleList& list, ModelTriangleList& own) {
      if (result < 0) return;  // the first failure ends the set-up, keeping what was made before it
      const int owner = base.meshes[static_cast<std::size_t>(mesh)].frame;
      // Both flags are needed: the first lets the refresh past its early return, the second picks
      // out the frame. New storage holds no usable positions until that refresh has run.
      const auto mark = [&] {
        model->shapeRefresh = true;
        model->frames[static_cast<std::size_t>(owner)].shapeChanged = true;
      };
      if (device->Layout() == ModelLayout::kDirect3D11 && list.type == ModelVertexType::kFreeBone) {
        if (own.shape.positions.empty()) {
          own.shape.positions.resize(static_cast<std::size_t>(list.vertexCount));
          mark();
        }
        return;
      }
      if (!DrawsFromBuffer(*device, list) || own.shape.vertices || !list.buffer) return;
      // Zeros for the initial contents: a stride of 32 with 100 vertices makes 3200 bytes.
      const std::vector<std::byte> blank(static_cast<std::size_t>(list.buffer->stride * list.vertexCount));
      own.shape.vertices = RunOnMainThread(
          [&] { return device->CreateBuffer(ModelDevice::BufferUse::kDynamicVertices, blank, list.buffer->fvf); });
      // Direct3D 11 has nothing to fall back on, as WriteList leaves out a list of this kind that
      // has no buffer.
      if (!own.shape.vertices && device->Layout() == ModelLayout::kDirect3D11) {
        result = -1;
        return;
      }
      // Without its buffer a Direct3D 9 list takes the blend in the Model's position records: due all the same.
      mark();
    });
    if (result < 0) return -1;
  }
  return 0;
}

int RefreshModelShapeVertexBuffers(int handle) {
  if (!IsModelSystemStarted()) return -1;
  ModelRecord* const model = LookupModel(handle);
  ModelDevice* const device = GetModelDevice();
  if (!model) return -1;
  if (!model->shapeRefresh) return 0;
  model->shapeRefresh = false;
  const ModelBaseRecord& base = *model->base;

  // Done for all marked meshes before any blending, because BlendFrame only adds and because the
  // next loop clears the marks that are read here.
  for (std::size_t m = 0; m < base.meshes.size(); ++m) {
    const ModelBaseMesh& mesh = base.meshes[m];
    if (!mesh.shapeTarget || !model->frames[static_cast<std::size_t>(mesh.frame)].shapeChanged) continue;
    const ModelBaseFrame& frame = base.frames[static_cast<std::size_t>(mesh.frame)];
    TrackedVector<VectorF>& blended = model->meshes[m].shapeVertices;
    blended.resize(mesh.vertices.size());
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
      blended[v] = frame.positions[static_cast<std::size_t>(mesh.vertices[v].position)];
  }

  for (int f = 0; f < static_cast<int>(base.frames.size()); ++f) {
    const ModelBaseFrame& frame = base.frames[static_cast<std::size_t>(f)];
    ModelFrame& own = model->frames[static_cast<std::size_t>(f)];
    if (frame.shapes.empty() || !own.shapeChanged) continue;
    own.shapeChanged = false;
    // With blending off the lists are still written, from the base positions just restored, so the
    // unshaped model comes back.
    if (!model->shapeBlendingOff) BlendFrame(*model, f);
    if (!device) continue;
    ForShapeLists(*model, frame, [&](int, const ModelBaseTriangleList& list, ModelTriangleList& ownList) {
      WriteList(*device, *model, list, ownList);
    });
  }
  return 0;
}

// The block gets at least 16384 bytes more than asked for, in multiples of 16, so that slightly
// larger lists do not each allocate again. A size of 1000 gives 17399 / 16 * 16 = 17392.
int SetupModelWorkBuffer(int size) {
  if (size <= static_cast<int>(workBuffer.size())) return 0;
  // The old block goes before the new one is made. Its contents are lost, and a span taken earlier
  // from ModelWorkBuffer no longer holds.
  workBuffer = {};
  const int rounded = (size + 16384 + 15) / 16 * 16;
  if (!workBuffer.Allocate(static_cast<std::size_t>(rounded))) {
    AddLogTextU16(Format(u"モデル処理用の汎用バッファの作成に失敗しました( サイズ %d byte )\n", rounded));
    return -1;
  }
  return 0;
}

// Spans the whole block, which can be longer than the size last asked for.
std::span<std::byte> ModelWorkBuffer() { return {workBuffer.data(), workBuffer.size()}; }

void FreeModelWorkBuffer() { workBuffer = {}; }

}  // namespace varur
