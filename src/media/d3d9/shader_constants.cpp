/*
 * Sends each bank's changed registers to the device, one call per run. Counts are in registers,
 * not floats: three Vector4F go out as the first one's x and a count of 3, and twelve floats are
 * read.
 */
#include "media/d3d9/shader_constants.h"

namespace varur::d3d9 {

void ShaderConstantSet::Commit(IDirect3DDevice9& device, LayerMask active) {
  const auto count = [](auto values) { return static_cast<UINT>(values.size()); };
  vertexFloats.Commit(active, [&](int first, std::span<const Vector4F> values) {
    device.SetVertexShaderConstantF(first, &values.front().x, count(values));
  });
  vertexBools.Commit(active, [&](int first, std::span<const BOOL> values) {
    device.SetVertexShaderConstantB(first, values.data(), count(values));
  });
  pixelFloats.Commit(active, [&](int first, std::span<const Vector4F> values) {
    device.SetPixelShaderConstantF(first, &values.front().x, count(values));
  });
}

}  // namespace varur::d3d9
