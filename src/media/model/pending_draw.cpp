/*
 * Holds at most one Model whose packed instances wait, and draws it when something else needs the
 * device. While a Model waits, a hook in the draw state leads back here, so other drawing code can
 * flush it without knowing about models. A draw refreshes changed parameters, skips hidden and
 * culled frames, sorts the visible meshes into three lists and hands these to the device in order.
 * The lists are shared by all draws and keep the result of the last one.
 */
#include "media/model/pending_draw.h"

#include <algorithm>
#include <array>
#include <span>

#include "media/graphics/camera.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/draw_state.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/mask_screen.h"
#include "media/model/draw_params.h"
#include "media/model/model_device.h"
#include "media/model/model_system.h"
#include "media/model/shape_buffers.h"

namespace varur {
namespace {

// Which of the lists a draw takes: all, only the semi-transparent ones, or only the opaque one.
enum class SemiTransparentDrawMode { kAll = 0, kSemiTransparentOnly = 1, kOpaqueOnly = 2 };
constexpr SemiTransparentDrawMode kSemiTransparentDrawMode = SemiTransparentDrawMode::kAll;

// Not owned. ModelRecord::OnDelete flushes a waiting Model, so the pointer does not outlive it.
ModelRecord* pendingModel = nullptr;
ModelDrawLists drawLists;

// Fits the hook of the draw state, which takes no result.
void FlushThroughDrawState() { FlushModelPackNow(); }

// A corner as a row vector through the matrix, in the matrix's own precision.
template <typename T>
VectorF TransformCorner(const Matrix3x4T<T>& m, T x, T y, T z) {
  // The sum is rounded to float only at the end. In doubles, a corner at -100000000 moved by
  // 100000000.5 gives 0.5; in floats the half would already be lost in the matrix.
  const auto row = [&](int i) { return static_cast<float>(m.m[i][0] * x + m.m[i][1] * y + m.m[i][2] * z + m.m[i][3]); };
  return {row(0), row(1), row(2)};
}

template <typename T>
bool IsBoxOutside(const ModelBaseFrame& frame, const Matrix3x4T<T>& localToWorld) {
  const auto corner = [&](float x, float y, float z) {
    return TransformCorner(localToWorld, static_cast<T>(x), static_cast<T>(y), static_cast<T>(z));
  };
  const VectorF n = frame.boxMin;
  const VectorF x = frame.boxMax;
  // The eight combinations of the box's smallest (n) and largest (x) coordinates.
  const std::array<VectorF, 8> corners{corner(n.x, n.y, n.z), corner(x.x, n.y, n.z), corner(x.x, x.y, n.z),
                                       corner(n.x, x.y, n.z), corner(n.x, x.y, x.z), corner(n.x, n.y, x.z),
                                       corner(x.x, n.y, x.z), corner(x.x, x.y, x.z)};
  return IsBoxOutsideCameraView(std::span<const VectorF, 8>(corners));
}

// The frame's box is placed by the matrix that the devices draw it by: in doubles with the double-precision switch,
// else rounded to floats and worked in floats.
bool IsFrameCulled(const ModelBaseFrame& frame, const Matrix3x4TD& localToWorld) {
  if (GetDrawState().doublePrecisionMatrices) return IsBoxOutside(frame, localToWorld);
  return IsBoxOutside(frame, Matrix3x4TDToF(localToWorld));
}

void UpdateMovieTextures(const ModelRecord& model) {
  for (const ModelTexture& texture : model.textures) {
    // Just the images set by the user are looked at, and a handle that no longer leads to a graph
    // is skipped.
    if (!texture.userGraph) continue;
    if (const GraphRecord* const graph = LookupGraphRecord(texture.userGraphHandle)) UpdateGraphMovie(*graph);
  }
}

bool IsTextureSemiTransparent(const ModelRecord& model, int index) {
  // A bad index counts as opaque, so a missing texture does not make a mesh semi-transparent.
  if (index < 0 || static_cast<std::size_t>(index) >= model.textures.size()) return false;
  const ModelTexture& texture = model.textures[static_cast<std::size_t>(index)];
  const ModelBaseTexture& base = model.base->textures[static_cast<std::size_t>(index)];
  // The image in force decides: the user's graph before the Model's own image, then the base's
  // replacement, then the base's original.
  if (texture.userGraph) return texture.userSemiTransparent;
  if (texture.ownImage) return texture.ownSemiTransparent;
  if (base.replacement) return base.replacementSemiTransparent;
  return base.semiTransparent;
}

void SortMesh(ModelRecord& model, int index) {
  const ModelBaseRecord& base = *model.base;
  if (base.materialOrder) {
    const auto materialOf = [&](int mesh) { return base.meshes[static_cast<std::size_t>(mesh)].material; };
    const int material = materialOf(index);
    // upper_bound finds the place after equal materials, so meshes of one material keep their
    // order. With materials 0, 2, 2 in the list, a new 2 goes to the end and a 1 goes between 0
    // and 2. Semi-transparent meshes are sorted in as well, and the other two lists stay empty.
    const auto at = std::upper_bound(drawLists.opaque.begin(), drawLists.opaque.end(), material,
                                     [&](int value, int mesh) { return value < materialOf(mesh); });
    drawLists.opaque.insert(at, index);
    return;
  }
  // The base's drawLater mark matters for semi-transparent meshes alone; an opaque mesh ignores
  // it.
  if (!IsMeshSemiTransparent(model, index))
    drawLists.opaque.push_back(index);
  else if (base.meshes[static_cast<std::size_t>(index)].drawLater)
    drawLists.last.push_back(index);
  else
    drawLists.semiTransparent.push_back(index);
}

}  // namespace

void SetPendingModelDraw(ModelRecord& model) {
  // The same Model set again is not drawn, so its instances can go on gathering for one draw.
  if (pendingModel && pendingModel != &model) FlushModelPackNow();
  pendingModel = &model;
  GetDrawState().flushPendingModelDraw = FlushThroughDrawState;
}

int FlushModelPackNow() {
  // The pointer and the hook are cleared before drawing. State changes made by the draw itself
  // flush the pending Model first, and would come back here without end if it were still set.
  ModelRecord* const model = std::exchange(pendingModel, nullptr);
  GetDrawState().flushPendingModelDraw = nullptr;
  return model ? DrawPendingModelPack(*model) : 0;
}

void ForgetPendingModelDraw() {
  pendingModel = nullptr;
  GetDrawState().flushPendingModelDraw = nullptr;
}

bool IsModelDrawPending(const ModelRecord& model) { return pendingModel == &model; }

// Without a device the frames are still culled and the lists still filled, but nothing is drawn.
int DrawPendingModelPack(ModelRecord& model) {
  if (!IsModelSystemStarted()) return -1;
  ModelDevice* const device = GetModelDevice();
  const ModelBaseRecord& base = *model.base;
  UpdateMovieTextures(model);

  // Clearing keeps the memory of the last draw for this one.
  drawLists.opaque.clear();
  drawLists.semiTransparent.clear();
  drawLists.last.clear();
  drawLists.opaque.reserve(base.meshes.size());

  if (!base.shapeMeshes.empty()) RefreshModelShapeVertexBuffers(model.Handle());
  // Put back after the draw, so that a color offset set while the meshes are drawn does not stay
  // behind.
  const Rgba savedOffset = GetDrawColorOffsetRGB();
  if (device) {
    // Through the mask, the model goes into its work copy, which only a closing masked draw brings to the target.
    OpenPendingMaskedArea();
    device->SetupDrawState(model);
  }

  const DrawState& state = GetDrawState();
  for (int f = 0; f < static_cast<int>(model.frames.size()); ++f) {
    const ModelBaseFrame& baseFrame = base.frames[static_cast<std::size_t>(f)];
    if (baseFrame.meshCount == 0) continue;
    ModelFrame& frame = model.frames[static_cast<std::size_t>(f)];
    // The refresh has to come before the visibility is read, as that is one of the combined
    // values.
    if (frame.drawChanged) RefreshModelDrawParams(model, f, -1);
    if (!frame.combined.visible) continue;
    // A packed base is not culled, because its copies are placed by the pack matrices and the
    // frame's one matrix does not tell where they are.
    if (!base.packDraw && !state.drawingIntoShadowMap && !baseFrame.noBox &&
        IsFrameCulled(baseFrame, frame.localToWorld))
      continue;
    for (int m = baseFrame.firstMesh; m < baseFrame.firstMesh + baseFrame.meshCount; ++m) {
      ModelMesh& mesh = model.meshes[static_cast<std::size_t>(m)];
      if (mesh.drawChanged) RefreshModelDrawParams(model, -1, m);
      if (mesh.combined.visible) SortMesh(model, m);
    }
  }

  // Opaque meshes go first, so that semi-transparent ones blend over them; those marked to be
  // drawn later come at the very end.
  if (device) {
    if (kSemiTransparentDrawMode != SemiTransparentDrawMode::kSemiTransparentOnly)
      for (const int mesh : drawLists.opaque) device->DrawMesh(model, mesh, -1);
    if (kSemiTransparentDrawMode != SemiTransparentDrawMode::kOpaqueOnly) {
      for (const int mesh : drawLists.semiTransparent) device->DrawMesh(model, mesh, -1);
      for (const int mesh : drawLists.last) device->DrawMesh(model, mesh, -1);
    }
    device->EndDraw();
  }
  SetDrawColorOffsetRGB(savedOffset.red, savedOffset.green, savedOffset.blue);
  // The waiting instances are used up, so the next pack starts from none.
  model.packInstanceCount = 0;
  return 0;
}

bool IsMeshSemiTransparent(ModelRecord& model, int index) {
  ModelMesh& mesh = model.meshes[static_cast<std::size_t>(index)];
  // Refreshed first, since the opacity and the color scales read below are combined values.
  if (mesh.drawChanged) RefreshModelDrawParams(model, -1, index);
  if (mesh.semiTransparencyKnown) return mesh.semiTransparent;

  const ModelBaseMesh& baseMesh = model.base->meshes[static_cast<std::size_t>(index)];
  const ModelMaterial& material = model.materials[static_cast<std::size_t>(mesh.material)];
  // A mesh value of -1 means that the material's value applies.
  const int mode = mesh.blendMode == -1 ? material.blendMode : mesh.blendMode;
  const int param = mesh.blendParam == -1 ? material.blendParam : mesh.blendParam;
  // With vertex colors, the base mesh's alpha mark decides and the material's alpha is not looked
  // at. Otherwise the material's alpha must be exactly 1, and so must the mesh's scale if one is
  // in use.
  const bool colorsOpaque = baseMesh.useVertexDiffuse
                                ? !baseMesh.vertexAlpha
                                : material.diffuse.alpha == 1.0f &&
                                      (!mesh.combined.colorScaleInUse || mesh.combined.scales.diffuse.alpha == 1.0f);
  // One failed condition is enough: mode 1 with a parameter of 254, or an opacity of 0.5, makes
  // the mesh semi-transparent. Of the diffuse textures, the first alone counts.
  const bool opaque = mode == 1 && param == 255 && colorsOpaque && mesh.combined.opacity == 1.0f &&
                      (material.diffuseLayers <= 0 || !IsTextureSemiTransparent(model, material.diffuseTextures[0]));
  mesh.semiTransparent = !opaque;
  mesh.semiTransparencyKnown = true;
  return mesh.semiTransparent;
}

int GetModelMeshSemiTransparent(int handle, int mesh) {
  if (!IsModelSystemStarted()) return -1;
  ModelRecord* const model = LookupModel(handle);
  if (!model || mesh < 0 || mesh >= static_cast<int>(model->meshes.size())) return -1;
  return IsMeshSemiTransparent(*model, mesh) ? 1 : 0;
}

const ModelDrawLists& LastModelDrawLists() { return drawLists; }

// Fresh lists are assigned because clearing would keep the memory.
void FreeModelDrawLists() { drawLists = {}; }

}  // namespace varur
