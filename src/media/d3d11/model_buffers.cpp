/*
 * Creates vertex and index buffers with their first contents, overwrites them from the start, and
 * gives out the Direct3D buffer behind a DeviceObject. The casts to DeviceBuffer are unchecked, so
 * the other two functions may be given only objects that CreateModelBuffer made.
 */
#include "media/d3d11/model_buffers.h"

#include "media/base/tracked.h"
#include "media/graphics/win/counted_ptr.h"

namespace varur::d3d11 {
namespace {

struct DeviceBuffer final : DeviceObject, TrackedObject {
  CountedPtr<ID3D11Buffer> buffer;
};

}  // namespace

std::unique_ptr<DeviceObject> CreateModelBuffer(Renderer& renderer, ModelDevice::BufferUse use,
                                                std::span<const std::byte> bytes) {
  if (bytes.empty()) return nullptr;
  const D3D11_BUFFER_DESC desc{
      static_cast<UINT>(bytes.size()), D3D11_USAGE_DEFAULT,
      use == ModelDevice::BufferUse::kIndices ? D3D11_BIND_INDEX_BUFFER : D3D11_BIND_VERTEX_BUFFER};
  const D3D11_SUBRESOURCE_DATA data{bytes.data()};
  auto object = std::unique_ptr<DeviceBuffer>(new DeviceBuffer);
  if (FAILED(renderer.device->CreateBuffer(&desc, &data, object->buffer.Out()))) return nullptr;
  return object;
}

void UpdateModelBuffer(Renderer& renderer, DeviceObject& buffer, std::span<const std::byte> bytes) {
  // For a buffer the box counts bytes along x, with bottom and back at 1. An update of 96 bytes
  // covers x from 0 to 96 and leaves the rest of the buffer as it was.
  const D3D11_BOX box{0, 0, 0, static_cast<UINT>(bytes.size()), 1, 1};
  renderer.Context().UpdateSubresource(static_cast<DeviceBuffer&>(buffer).buffer.Get(), 0, &box, bytes.data(), 0, 0);
}

ID3D11Buffer* BufferOf(const std::unique_ptr<DeviceObject>& object) {
  return object ? static_cast<DeviceBuffer&>(*object).buffer.Get() : nullptr;
}

}  // namespace varur::d3d11
