// The device buffers that model lists are drawn from on Direct3D 11.
#pragma once

#include <d3d11.h>

#include <cstdint>
#include <memory>
#include <span>

#include "media/d3d11/renderer.h"
#include "media/model/model_device.h"

namespace varur::d3d11 {

// A failure is reported by the result alone; the next rebuild tries again.
std::unique_ptr<DeviceObject> CreateModelBuffer(Renderer& renderer, ModelDevice::BufferUse use,
                                                std::span<const std::byte> bytes);
void UpdateModelBuffer(Renderer& renderer, DeviceObject& buffer, std::span<const std::byte> bytes);

// Null where there is no buffer.
ID3D11Buffer* BufferOf(const std::unique_ptr<DeviceObject>& object);

}  // namespace varur::d3d11
