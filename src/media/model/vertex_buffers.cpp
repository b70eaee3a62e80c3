#include "media/model/vertex_buffers.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "media/base/async_load.h"
#include "media/base/buffer.h"
#include "media/model/model_system.h"
#include "media/model/shape_buffers.h"
#include "media/model/vertex_layouts.h"

namespace varur {
namespace {

struct Need {
  int vertices = 0;
  int indices = 0;
};

Need NeedOf(const ModelBaseRecord& base, const ModelBaseTriangleList& list) {
  const int copies = base.packDraw ? list.packCount : 1;
  return {list.vertexCount * copies,
          (static_cast<int>(list.indices.size()) + static_cast<int>(list.outlineIndices.size())) * copies};
}

void Unplace(ModelBaseRecord& base, const ModelVertexBuffer* buffer) {
  for (ModelBaseTriangleList& list : base.lists) {
    if (list.buffer != buffer) continue;
    list.buffer = nullptr;
    list.firstVertex = 0;
    list.firstIndex = 0;
  }
}

void ReleaseAll(ModelBaseRecord& base) {
  for (auto& chain : base.buffers) chain.clear();
  for (ModelBaseTriangleList& list : base.lists) {
    list.buffer = nullptr;
    list.firstVertex = 0;
    list.firstIndex = 0;
  }
}

// What the device buffers of one record are made from, in tracked memory like every block of a model.
struct BufferImages {
  TrackedBuffer<std::byte> vertices;
  TrackedBuffer<std::uint16_t> indices;
};

// Direct3D 9 makes copy k of a packed list from the first copy, whose bone numbers it moves on to the matrices of
// copy k: three registers a matrix, one matrix an instance for a rigid list, the list's bones for a skinned one.
void CopyPackedVertices(const ModelBaseTriangleList& list, ModelVertexKind kind, int stride, int copy,
                        std::span<const std::byte> first, std::byte* out) {
  constexpr std::size_t kBoneBytes = 12;  // after the position
  std::memcpy(out, first.data(), first.size());
  const bool rigid = list.type == ModelVertexType::kRigid;
  const std::size_t bones = rigid ? 1 : kind.group == VertexGroup::kEightBone ? 8 : 4;
  const int step = 3 * copy * (rigid ? 1 : static_cast<int>(list.bones.size()));
  for (int vertex = 0; vertex < list.vertexCount; ++vertex) {
    std::byte* const at = out + static_cast<std::size_t>(vertex) * static_cast<std::size_t>(stride) + kBoneBytes;
    for (std::size_t bone = 0; bone < bones; ++bone)
      at[bone] = static_cast<std::byte>(static_cast<int>(at[bone]) + step);
  }
}

void FillList(ModelLayout layout, const ModelBaseRecord& base, const ModelBaseTriangleList& list, BufferImages& image) {
  const ModelVertexBuffer& buffer = *list.buffer;
  const ModelVertexKind kind = ModelVertexKind::FromIndex(buffer.kind);
  const int copies = base.packDraw ? list.packCount : 1;
  const bool skipVertices =
      layout == ModelLayout::kDirect3D11 && base.packDraw && list.type == ModelVertexType::kFreeBone;

  std::byte* const firstCopy =
      image.vertices.data() + static_cast<std::size_t>(list.firstVertex) * static_cast<std::size_t>(buffer.stride);
  const std::size_t copyBytes = static_cast<std::size_t>(list.vertexCount) * static_cast<std::size_t>(buffer.stride);
  std::byte* out = firstCopy;
  for (int copy = 0; copy < copies && !skipVertices; ++copy) {
    if (copy > 0 && layout == ModelLayout::kDirect3D9) {
      CopyPackedVertices(list, kind, buffer.stride, copy, std::span(firstCopy, copyBytes), out);
      out += copyBytes;
      continue;
    }
    for (int vertex = 0; vertex < list.vertexCount; ++vertex) {
      const VectorF position = list.positions[static_cast<std::size_t>(vertex)].position;
      WriteModelVertex(layout, kind, ModelVertexSourceOf(base, list, vertex, copy, position), out);
      out += buffer.stride;
    }
  }

  // Indices are relative to the list's first vertex, and each copy's to its own vertices.
  const auto copyIndices = [&](std::span<const std::uint16_t> source, int first) {
    std::uint16_t* to = image.indices.data() + first;
    for (int copy = 0; copy < copies; ++copy) {
      for (const std::uint16_t index : source) *to++ = static_cast<std::uint16_t>(index + copy * list.vertexCount);
    }
  };
  copyIndices(list.indices, list.firstIndex);
  if (!list.outlineIndices.empty()) copyIndices(list.outlineIndices, list.firstOutlineIndex);
}

}  // namespace

void PlaceModelTriangleLists(ModelLayout layout, ModelBaseRecord& base) {
  ReleaseAll(base);
  for (ModelBaseTriangleList& list : base.lists) {
    const std::optional<ModelVertexKind> kind = ModelVertexKindOf(layout, base, list);
    if (!kind) continue;
    auto& chain = base.buffers[static_cast<std::size_t>(kind->Index())];
    const Need need = NeedOf(base, list);
    // An empty buffer takes any list, so that one that reaches a limit alone still gets a place.
    if (chain.empty() ||
        (chain.back()->vertexCount > 0 && (chain.back()->indexCount + need.indices >= kModelBufferIndexLimit ||
                                           chain.back()->vertexCount + need.vertices >= kModelBufferVertexLimit))) {
      auto buffer = std::unique_ptr<ModelVertexBuffer>(new ModelVertexBuffer);
      buffer->kind = kind->Index();
      buffer->stride = ModelVertexStride(layout, *kind);
      buffer->fvf = ModelVertexFvf(layout, *kind);
      chain.push_back(std::move(buffer));
    }
    ModelVertexBuffer& buffer = *chain.back();
    const int copies = base.packDraw ? list.packCount : 1;
    list.buffer = &buffer;
    list.firstVertex = buffer.vertexCount;
    list.firstIndex = buffer.indexCount;
    list.firstOutlineIndex = list.firstIndex + static_cast<int>(list.indices.size()) * copies;
    buffer.vertexCount += need.vertices;
    buffer.indexCount += need.indices;
  }
  // A buffer without indices would draw nothing, and the device cannot make one of no size.
  for (auto& chain : base.buffers) {
    std::erase_if(chain, [&](const std::unique_ptr<ModelVertexBuffer>& buffer) {
      if (buffer->indexCount > 0 && buffer->vertexCount > 0) return false;
      Unplace(base, buffer.get());
      return true;
    });
  }
}

int SetupModelBaseVertexBuffers(int handle, int argument, bool async) {
  ModelDevice* const device = GetModelDevice();
  if (!device || !device->TakesModelBuffers()) return 0;
  ModelBaseRecord* const base = LookupModelBase(handle);
  if (!base) return -1;
  if (base->vertexBuffersSetUp) return 0;

  const ModelLayout layout = device->Layout();
  base->setupArgument = argument;
  PlaceModelTriangleLists(layout, *base);

  std::vector<BufferImages> images;
  std::vector<ModelVertexBuffer*> order;
  for (auto& chain : base->buffers) {
    for (auto& buffer : chain) {
      order.push_back(buffer.get());
      BufferImages& image = images.emplace_back();
      // Bytes that no list fills go to the device as zeros.
      if (!image.vertices.AllocateZeroed(static_cast<std::size_t>(buffer->vertexCount) *
                                         static_cast<std::size_t>(buffer->stride)) ||
          !image.indices.AllocateZeroed(static_cast<std::size_t>(buffer->indexCount))) {
        ReleaseAll(*base);
        return -1;
      }
    }
  }
  for (const ModelBaseTriangleList& list : base->lists) {
    if (!list.buffer) continue;
    const auto at = std::find(order.begin(), order.end(), list.buffer) - order.begin();
    FillList(layout, *base, list, images[static_cast<std::size_t>(at)]);
  }

  for (std::size_t i = 0; i < order.size(); ++i) {
    ModelVertexBuffer& buffer = *order[i];
    // Direct3D 9 without shaders cannot draw the declared kinds; their lists are drawn from system memory.
    if (buffer.fvf == 0 && !device->TakesDeclaredKinds()) continue;
    // A loading thread hands the device to the main thread, which alone may use it.
    buffer.vertices = RunOnMainThread(
        [&] { return device->CreateBuffer(ModelDevice::BufferUse::kVertices, images[i].vertices.Span(), buffer.fvf); });
    buffer.indices = RunOnMainThread([&] {
      return device->CreateBuffer(ModelDevice::BufferUse::kIndices, std::as_bytes(images[i].indices.Span()), 0);
    });
    if (!buffer.vertices || !buffer.indices) {
      ReleaseAll(*base);
      return -1;
    }
  }
  for (auto& chain : base->buffers) {
    std::erase_if(chain, [&](const std::unique_ptr<ModelVertexBuffer>& buffer) {
      if (buffer->vertices && buffer->indices) return false;
      Unplace(*base, buffer.get());
      return true;
    });
  }

  base->vertexBuffersSetUp = true;
  for (ModelRecord* const model : base->models) {
    if (!model->IsLoading()) SetupModelShapeVertexBuffers(model->Handle(), async);
  }
  return 0;
}

}  // namespace varur
