// What a Direct3D back end does for the models. The portable code decides what goes where and in which order; the
// device half only makes buffers, binds state and draws. A back end registers itself while its device exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "media/model/model_records.h"

namespace varur {

// The two ways of laying model vertices out, which also decide how triangle lists are sorted into kinds.
enum class ModelLayout { kDirect3D9, kDirect3D11 };

class ModelDevice {
 public:
  virtual ~ModelDevice() = default;

  virtual ModelLayout Layout() const = 0;
  // Direct3D 9 without shader model 2.0 keeps the models in system memory.
  virtual bool TakesModelBuffers() const = 0;
  // Whether a kind drawn through a vertex declaration may have buffers; always for Direct3D 11.
  virtual bool TakesDeclaredKinds() const { return true; }

  // One device buffer from the bytes that it is to hold; null when it cannot be made. A dynamic buffer is rewritten
  // whole by UpdateBuffer.
  enum class BufferUse { kVertices, kIndices, kDynamicVertices };
  virtual std::unique_ptr<DeviceObject> CreateBuffer(BufferUse use, std::span<const std::byte> bytes,
                                                     std::uint32_t fvf) = 0;
  virtual bool UpdateBuffer(DeviceObject& buffer, std::span<const std::byte> bytes) = 0;

  // One Model's draw: the state for all of its meshes, each mesh, and what is handed back afterwards.
  virtual void SetupDrawState(const ModelRecord& model) = 0;
  virtual void DrawMesh(ModelRecord& model, int mesh, int list) = 0;
  virtual void EndDraw() = 0;
};

// Null in software drawing and while no device exists.
ModelDevice* GetModelDevice();
void SetModelDevice(ModelDevice* device);

}  // namespace varur
