// The records behind shader, buffer and shadow-map handles, and the device objects of all handles together.
// Only shaders are ever made; the back ends' look-ups of the other kinds find nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "media/base/buffer.h"
#include "media/base/handle_table.h"
#include "media/base/matrix.h"
#include "media/graphics/graph_record.h"
#include "media/graphics/shader.h"

namespace varur {

struct ShaderRecord : HandleObject {
  ShaderKind kind = ShaderKind::kVertex;
  Buffer code;
  std::unique_ptr<DeviceObject> object;

 private:
  bool OnDelete() override;
};

// A vertex buffer or an index buffer, as its handle's type says.
struct BufferRecord : HandleObject {
  int elementKind = 0;  // the vertex layout; or 0 for indices of 16 bits and 1 for 32
  int elementSize = 0;
  int elementCount = 0;
  Buffer data;
  std::unique_ptr<DeviceObject> object;
};

struct ConstantBufferRecord : HandleObject {
  std::unique_ptr<DeviceObject> object;
};

struct ShadowMapRecord : HandleObject {
  void ChooseFormats();

  Size size;
  bool floatTexels = false;
  int texelBits = 16;
  TextureFormat format = TextureFormat::kDrawableOneInt16;  // these two follow from the two before
  DepthFormat depthFormat = DepthFormat::k16;
  MatrixF viewProjection = MatrixF::Identity();
  float depthBias = 0.002f;
  float gradation = 0.0007f;
  std::unique_ptr<DeviceObject> object;

 private:
  bool OnDelete() override;
};

struct DeviceHandles {
  HandleTable<ShaderRecord> shaders{HandleType::kShader};
  HandleTable<ConstantBufferRecord> constantBuffers{HandleType::kShaderConstantBuffer};
  HandleTable<BufferRecord> vertexBuffers{HandleType::kVertexBuffer};
  HandleTable<BufferRecord> indexBuffers{HandleType::kIndexBuffer};
  HandleTable<ShadowMapRecord> shadowMaps{HandleType::kShadowMap};
};

void InitializeDeviceHandles();
void TerminateDeviceHandles();

// Only while graphics are started.
DeviceHandles& GetDeviceHandles();

// Null for an invalid handle, at any time.
ShaderRecord* GetShaderHandleObject(int shader);
ShadowMapRecord* GetShadowMapHandleObject(int shadowMap);

// Stores whole elements in a vertex or index buffer, from element `first` on.
int FillBufferRange(int buffer, int first, std::span<const std::byte> elements);

// For a back end that replaces its device. The second gives new, empty textures to every graph. What cannot be made
// again is logged by the back end and left without its object, and the others are made all the same.
void ReleaseHandleDeviceObjects();
void RecreateHandleDeviceObjects();

}  // namespace varur
