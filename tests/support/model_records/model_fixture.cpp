/*
 * Builds model records directly in the model tables, without a model file. MakeBase makes the
 * shared geometry and returns its handle; MakeModel attaches a new model to that handle and sizes
 * the model's arrays from the base. Both should get the same `parents`: MakeBase takes only the
 * number of frames from it, and MakeModel the links between them.
 */
#include "support/model_records/model_fixture.h"

#include <gtest/gtest.h>

namespace test {

using namespace varur;

int MakeBase(const std::vector<int>& parents, int meshesPerFrame, int vertices) {
  ModelBaseRecord* const base = GetModelTables().bases.Create();
  if (!base) throw std::runtime_error("no base");
  base->materials.resize(1);
  for (std::size_t f = 0; f < parents.size(); ++f) {
    ModelBaseFrame frame;
    frame.boxMin = {-1, -1, -1};
    frame.boxMax = {1, 1, 1};
    // Taken before this frame's meshes are added, so it is the index of the first one. With 2
    // meshes per frame, frame 1 starts at mesh 2.
    frame.firstMesh = static_cast<int>(base->meshes.size());
    frame.meshCount = meshesPerFrame;
    // The vertices lie one unit apart on the x axis, so a position's x tells its number.
    for (int v = 0; v < vertices; ++v) frame.positions.push_back({static_cast<float>(v), 0, 0});
    frame.normals.push_back({{0, 0, -1}, {1, 0, 0}, {0, 1, 0}});
    for (int m = 0; m < meshesPerFrame; ++m) {
      ModelBaseMesh mesh;
      mesh.frame = static_cast<int>(f);
      mesh.firstList = static_cast<int>(base->lists.size());
      mesh.listCount = 1;
      mesh.texCoordSets = 1;
      for (int v = 0; v < vertices; ++v) {
        MeshVertex vertex;
        vertex.position = v;
        vertex.texCoords[0] = {static_cast<float>(v) / 4, 0.5f};
        mesh.vertices.push_back(vertex);
      }
      ModelBaseTriangleList list;
      // The mesh is added only after its list, so the current count is the index that it will get.
      // The mesh's firstList works the same way.
      list.mesh = static_cast<int>(base->meshes.size());
      list.vertexCount = vertices;
      for (int v = 0; v < vertices; ++v) {
        list.meshVertices.push_back(v);
        list.positions.push_back({{static_cast<float>(v), 0, 0}, {0, 0, -1}});
      }
      // Only whole triangles get indices: 7 vertices give 0 to 5 and leave out the last. Indices
      // have 16 bits, so a list can address at most 65536 vertices.
      for (int v = 0; v + 2 < vertices; v += 3)
        list.indices.insert(list.indices.end(), {std::uint16_t(v), std::uint16_t(v + 1), std::uint16_t(v + 2)});
      base->lists.push_back(std::move(list));
      base->meshes.push_back(std::move(mesh));
    }
    base->frames.push_back(std::move(frame));
  }
  return base->Handle();
}

// Throws if no record can be made or the base does not attach. `parents` must not have more
// entries than the base has frames, since the loop below writes to a frame for each entry.
ModelRecord& MakeModel(int baseHandle, const std::vector<int>& parents) {
  ModelRecord* const model = GetModelTables().models.Create();
  if (!model || AttachModelToBase(*model, baseHandle) < 0) throw std::runtime_error("no model");
  const ModelBaseRecord& base = *model->base;
  model->frames.resize(base.frames.size());
  for (std::size_t f = 0; f < parents.size(); ++f) {
    ModelFrame& frame = model->frames[f];
    frame.parent = parents[f];
    frame.shapeStates.resize(base.frames[f].shapes.size());
  }
  // Children in order, each parent's list threaded through nextSibling; roots likewise from frame 0.
  std::vector<int> lastChild(parents.size(), -1);
  int lastRoot = -1;
  for (int f = 0; f < static_cast<int>(parents.size()); ++f) {
    const int parent = parents[static_cast<std::size_t>(f)];
    // A reference to the tail of the list that this frame joins, so that setting it below moves
    // that tail. For parents {-1, 0, 0, -1}, frame 0 gets first child 1 and next sibling 3, and
    // frame 1 gets next sibling 2.
    int& last = parent < 0 ? lastRoot : lastChild[static_cast<std::size_t>(parent)];
    if (last >= 0)
      model->frames[static_cast<std::size_t>(last)].nextSibling = f;
    else if (parent >= 0)
      model->frames[static_cast<std::size_t>(parent)].firstChild = f;
    last = f;
  }
  model->meshes.resize(base.meshes.size());
  model->materials.resize(base.materials.size());
  for (std::size_t m = 0; m < base.meshes.size(); ++m) {
    model->meshes[m].material = base.meshes[m].material;
    // Only meshes that a shape can change need vertices of their own for it.
    if (base.meshes[m].shapeTarget) model->meshes[m].shapeVertices.resize(base.meshes[m].vertices.size());
  }
  model->lists.resize(base.lists.size());
  for (std::size_t l = 0; l < base.lists.size(); ++l) model->lists[l].positions = base.lists[l].positions;
  model->textures.resize(base.textures.size());
  return *model;
}

}  // namespace test
