// The device buffers that model lists are drawn from on Direct3D 9.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <memory>
#include <span>

#include "media/d3d9/renderer.h"
#include "media/model/model_device.h"

namespace varur::d3d9 {

// A model buffer in the device's own memory, where the device reads it fastest. The default pool loses it with the
// device, so the model system makes it again from the triangle lists once a new device stands.
std::unique_ptr<DeviceObject> CreateModelBuffer(Renderer& renderer, ModelDevice::BufferUse use,
                                                std::span<const std::byte> bytes, std::uint32_t fvf);
bool UpdateModelBuffer(DeviceObject& buffer, std::span<const std::byte> bytes);

// Null where there is no buffer.
IDirect3DVertexBuffer9* VerticesOf(const std::unique_ptr<DeviceObject>& object);
IDirect3DIndexBuffer9* IndicesOf(const std::unique_ptr<DeviceObject>& object);

}  // namespace varur::d3d9
