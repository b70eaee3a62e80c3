/*
 * Keeps the drawing values of a tree of frames and meshes up to date on demand: setters only mark
 * what is stale, and RefreshModelDrawParams recombines it later. Values flow downward, from the
 * Model to its root frames, from parent to child and from frame to mesh, so whatever lies above
 * must be current first. The marks rely on one rule, that everything below a marked frame is
 * marked too. Marking can therefore stop early, and clearing has to start at the highest marked
 * frame.
 */
#include "media/model/draw_params.h"

#include <utility>
#include <vector>

namespace varur {
namespace {

ColorF Times(ColorF a, ColorF b) { return {a.red * b.red, a.green * b.green, a.blue * b.blue, a.alpha * b.alpha}; }

template <typename Visit>
void ForSubtree(ModelRecord& model, int frame, Visit&& visit) {
  // An explicit stack instead of recursion, so a deep tree costs heap and not call stack. The
  // siblings of the starting frame are left out, since only its children are pushed.
  std::vector<int> pending{frame};
  while (!pending.empty()) {
    const int current = pending.back();
    pending.pop_back();
    visit(current);
    for (int child = model.frames[static_cast<std::size_t>(current)].firstChild; child >= 0;
         child = model.frames[static_cast<std::size_t>(child)].nextSibling)
      pending.push_back(child);
  }
}

void MarkSubtree(ModelRecord& model, int frame, bool changed) {
  ForSubtree(model, frame, [&](int current) {
    model.frames[static_cast<std::size_t>(current)].drawChanged = changed;
    // The base holds the fixed layout under the same indices as the Model's own frames, and a
    // frame's meshes are one consecutive run in it.
    const ModelBaseFrame& base = model.base->frames[static_cast<std::size_t>(current)];
    for (int mesh = base.firstMesh; mesh < base.firstMesh + base.meshCount; ++mesh)
      model.meshes[static_cast<std::size_t>(mesh)].drawChanged = changed;
  });
}

// Reads the parent's combined values as they stand, so the parent must have been combined before.
// A frame without a parent starts from the Model's own values.
void CombineFrame(ModelRecord& model, int index) {
  ModelFrame& frame = model.frames[static_cast<std::size_t>(index)];
  if (frame.parent < 0) {
    CombineDrawParams(frame.own, model.own.colorScaleSet, model.own.scales, model.own.opacity, model.own.visible,
                      frame.combined);
  } else {
    const CombinedDrawParams& upper = model.frames[static_cast<std::size_t>(frame.parent)].combined;
    CombineDrawParams(frame.own, upper.colorScaleInUse, upper.scales, upper.opacity, upper.visible, frame.combined);
  }
  frame.cached = false;
}

void CombineMesh(ModelRecord& model, int index) {
  ModelMesh& mesh = model.meshes[static_cast<std::size_t>(index)];
  const int frame = model.base->meshes[static_cast<std::size_t>(index)].frame;
  const CombinedDrawParams& upper = model.frames[static_cast<std::size_t>(frame)].combined;
  CombineDrawParams(mesh.own, upper.colorScaleInUse, upper.scales, upper.opacity, upper.visible, mesh.combined);
  mesh.semiTransparencyKnown = false;
}

// Parents before children, and children before later siblings. Only a walk over the whole Model takes the siblings
// of the frame where it begins.
void Walk(ModelRecord& model, int start, bool withSiblings) {
  std::vector<std::pair<int, bool>> pending{{start, withSiblings}};
  while (!pending.empty()) {
    const auto [index, siblings] = pending.back();
    pending.pop_back();
    CombineFrame(model, index);
    const ModelBaseFrame& base = model.base->frames[static_cast<std::size_t>(index)];
    for (int mesh = 0; mesh < base.meshCount; ++mesh) CombineMesh(model, base.firstMesh + mesh);
    const ModelFrame& frame = model.frames[static_cast<std::size_t>(index)];
    // Pushed before the child, so that the stack gives back the child and all that is below it
    // first.
    if (siblings && frame.nextSibling >= 0) pending.emplace_back(frame.nextSibling, true);
    if (frame.firstChild >= 0) pending.emplace_back(frame.firstChild, true);
  }
}

}  // namespace

// Opacity multiplies down the tree: 0.5 under 0.5 gives 0.25. Colour scales multiply only when
// both sides have them; otherwise the side that has them is taken as it is. A hidden parent hides
// all below it, whatever their own setting.
void CombineDrawParams(const OwnDrawParams& own, bool upperInUse, const ColorScales& upperScales, float upperOpacity,
                       bool upperVisible, CombinedDrawParams& combined) {
  if (upperInUse) {
    if (own.colorScaleSet) {
      combined.scales = {Times(own.scales.diffuse, upperScales.diffuse), Times(own.scales.ambient, upperScales.ambient),
                         Times(own.scales.specular, upperScales.specular),
                         Times(own.scales.emissive, upperScales.emissive)};
    } else {
      combined.scales = upperScales;
    }
    combined.colorScaleInUse = true;
  } else if (own.colorScaleSet) {
    combined.scales = own.scales;
    combined.colorScaleInUse = true;
  } else {
    // Stale scales do no harm here, because the levels below read them only when this flag is
    // true.
    combined.colorScaleInUse = false;  // the old scales stay
  }
  combined.opacity = upperOpacity * own.opacity;
  combined.visible = own.visible && upperVisible;
}

void SetModelChangeFlag(ModelRecord& model, int frame) {
  if (model.frames[static_cast<std::size_t>(frame)].drawChanged) return;  // so is everything below it
  MarkSubtree(model, frame, true);
}

void ClearModelChangeFlag(ModelRecord& model, int frame) { MarkSubtree(model, frame, false); }

void SetMeshDrawChanged(ModelRecord& model, int mesh) {
  model.meshes[static_cast<std::size_t>(mesh)].drawChanged = true;
}

void SetModelDrawChanged(ModelRecord& model) {
  model.modelChanged = true;
  // Without frames there is no frame 0 to mark.
  if (!model.frames.empty()) SetModelChangeFlag(model, 0);
}

void RefreshModelDrawParams(ModelRecord& model, int frame, int mesh) {
  // A mesh combines with its frame's values, so the frame has to be checked first.
  if (frame < 0 && mesh >= 0) frame = model.base->meshes[static_cast<std::size_t>(mesh)].frame;
  if (frame < 0) return;

  if (model.frames[static_cast<std::size_t>(frame)].drawChanged) {
    if (model.modelChanged) {
      model.modelChanged = false;
      // The walk recomputes the whole Model, so every mark goes, wherever it was set.
      for (ModelFrame& each : model.frames) each.drawChanged = false;
      for (ModelMesh& each : model.meshes) each.drawChanged = false;
      Walk(model, 0, true);
      return;
    }
    // Climbs to the highest marked ancestor, because combining under a stale parent would take
    // over old values. If frame 2 is asked for, its parent 1 is marked and the root 0 is not, the
    // walk starts at 1, whose parent is current.
    int top = frame;
    while (true) {
      const int parent = model.frames[static_cast<std::size_t>(top)].parent;
      if (parent < 0 || !model.frames[static_cast<std::size_t>(parent)].drawChanged) break;
      top = parent;
    }
    // Clearing only the requested frame would leave it unmarked under a marked parent, and a later
    // SetModelChangeFlag on that parent would return early and miss it.
    ClearModelChangeFlag(model, top);
    Walk(model, top, false);
    return;
  }
  // The frame is current at this point, so the mesh alone is recombined, whether or not it is
  // marked.
  if (mesh >= 0) {
    CombineMesh(model, mesh);
    model.meshes[static_cast<std::size_t>(mesh)].drawChanged = false;
  }
}

}  // namespace varur
