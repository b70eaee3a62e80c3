/*
 * Makes the buffers that carry the shaders' constants and, before a draw, sends the changed ones
 * and hands both stages' slots to the state cache. Create has to succeed first, because Commit
 * writes into the buffers without checking them.
 */
#include "media/d3d11/constants.h"

#include "media/graphics/device_log.h"

namespace varur::d3d11 {

CountedPtr<ID3D11Buffer> CreateConstantBuffer(const Device& device, UINT size) {
  // The device reads constants in registers of 16 bytes.
  if (size % 16 != 0) {
    Fail(u"定数バッファのサイズは１６の倍数である必要があります");
    return {};
  }
  const D3D11_BUFFER_DESC desc{size, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER};
  CountedPtr<ID3D11Buffer> buffer;
  if (FAILED(device->CreateBuffer(&desc, nullptr, buffer.Out())))
    Fail(u"定数バッファ用の ID3D11Buffer の作成に失敗しました");
  return buffer;
}

bool Constants::Create(const Device& device) {
  const auto createAll = [&](auto&... buffers) { return (buffers.Create(device) && ...); };
  return LoggedStep(u"各種シェーダー用定数バッファの作成.... ", [&] {
    return createAll(common, transform, shadowTex, modelMatrices, pixelBase, pixelShadow, filter, modelParams);
  });
}

void Constants::Commit(ID3D11DeviceContext& context, StateCache& state) {
  const auto upload = [&](auto&... buffers) { return ConstantBufferSlots{buffers.Upload(context)...}; };
  // `common` goes to both stages, but its first Upload clears the changed mark, so the second only
  // returns the pointer and nothing is sent twice.
  state.SetConstantBuffers(upload(common, transform, shadowTex, modelMatrices),
                           upload(common, pixelBase, pixelShadow, filter));
}

}  // namespace varur::d3d11
