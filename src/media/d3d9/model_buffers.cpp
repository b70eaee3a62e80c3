/*
 * Makes and refills the vertex and index buffers of models. CreateModelBuffer hands out a
 * DeviceBuffer as a plain DeviceObject with one of its two buffers set, and the other functions
 * cast it back without a check, so they may be given only objects that came from it.
 */
#include "media/d3d9/model_buffers.h"

#include <cstring>

#include "media/base/tracked.h"

namespace varur::d3d9 {
namespace {

struct DeviceBuffer final : DeviceObject, TrackedObject {
  ComPtr<IDirect3DVertexBuffer9> vertices;
  ComPtr<IDirect3DIndexBuffer9> indices;
};

// Locks the whole buffer, copies the bytes in and unlocks it. False if the device refuses the lock.
template <typename Buffer>
bool Fill(Buffer& buffer, std::span<const std::byte> bytes, DWORD flags) {
  void* at = nullptr;
  if (FAILED(buffer.Lock(0, 0, &at, flags))) return false;
  std::memcpy(at, bytes.data(), bytes.size());
  buffer.Unlock();
  return true;
}

}  // namespace

std::unique_ptr<DeviceObject> CreateModelBuffer(Renderer& renderer, ModelDevice::BufferUse use,
                                                std::span<const std::byte> bytes, std::uint32_t fvf) {
  if (bytes.empty()) return nullptr;
  const auto length = static_cast<UINT>(bytes.size());
  auto object = std::unique_ptr<DeviceBuffer>(new DeviceBuffer);
  // Indices are of 16 bits, and `fvf` plays no part for them.
  if (use == ModelDevice::BufferUse::kIndices) {
    if (FAILED(renderer.device->CreateIndexBuffer(length, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT,
                                                  &object->indices, nullptr)) ||
        !Fill(*object->indices.Get(), bytes, 0))
      return nullptr;
    return object;
  }
  // A Model's own vertices are rewritten whole each time its shapes move.
  const DWORD usage =
      use == ModelDevice::BufferUse::kDynamicVertices ? D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY;
  if (FAILED(renderer.device->CreateVertexBuffer(length, usage, fvf, D3DPOOL_DEFAULT, &object->vertices, nullptr)) ||
      !Fill(*object->vertices.Get(), bytes, 0))
    return nullptr;
  return object;
}

bool UpdateModelBuffer(DeviceObject& buffer, std::span<const std::byte> bytes) {
  IDirect3DVertexBuffer9* const vertices = static_cast<DeviceBuffer&>(buffer).vertices.Get();
  // Discarding lets the device hand out fresh memory instead of waiting for draws that still read
  // the old. So `bytes` must hold every vertex again, and the buffer must have been made for
  // dynamic vertices. A buffer of indices gives false.
  return vertices && Fill(*vertices, bytes, D3DLOCK_DISCARD);
}

IDirect3DVertexBuffer9* VerticesOf(const std::unique_ptr<DeviceObject>& object) {
  return object ? static_cast<DeviceBuffer&>(*object).vertices.Get() : nullptr;
}
IDirect3DIndexBuffer9* IndicesOf(const std::unique_ptr<DeviceObject>& object) {
  return object ? static_cast<DeviceBuffer&>(*object).indices.Get() : nullptr;
}

}  // namespace varur::d3d9
