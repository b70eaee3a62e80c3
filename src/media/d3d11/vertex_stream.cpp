/*
 * Streams vertices through one dynamic buffer. Append places each run behind the last and starts
 * over at the front when the rest is too small; Allocate replaces the buffer when a run exceeds
 * all of it.
 */
#include "media/d3d11/vertex_stream.h"

#include <algorithm>
#include <climits>

#include "media/graphics/batching_backend.h"
#include "media/graphics/device_log.h"

namespace varur::d3d11 {
namespace {

constexpr UINT kFirstSize = 16 * BatchingBackend::kBatchBytes;
constexpr UINT kHeadroom = 16384;

}  // namespace

bool VertexStream::Create() {
  return LoggedStep(u"標準描画用の頂点バッファの作成.... ", [&] { return Allocate(kFirstSize); });
}

bool VertexStream::Allocate(UINT size) {
  const D3D11_BUFFER_DESC desc{size, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE};
  CountedPtr<ID3D11Buffer> buffer;
  // The old buffer stays in use if this fails.
  if (FAILED(device_->CreateBuffer(&desc, nullptr, buffer.Out()))) return false;
  buffer_ = std::move(buffer);
  size_ = size;
  used_ = 0;
  return true;
}

std::optional<UINT> VertexStream::Append(std::span<const std::byte> vertices, UINT stride) {
  if (vertices.size() > INT_MAX) return std::nullopt;
  const auto size = static_cast<UINT>(vertices.size());
  if (const UINT grown = (size + kHeadroom + 15) & ~15u; size > size_ && !Allocate(grown)) {
    Fail(u"汎用描画用の頂点バッファの作成に失敗しました( サイズ %d byte )", grown);
    return std::nullopt;
  }

  // Draws count in whole vertices, so the start is rounded up to a multiple of this stride: 100
  // bytes used and a stride of 24 give vertex 5, at byte 120. The stride must not be 0.
  UINT first = (used_ + stride - 1) / stride;
  if (first * stride + size > size_) first = 0;
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // NO_OVERWRITE promises to leave alone what the device may still be reading. At the front that
  // cannot be promised, so DISCARD asks for fresh memory.
  const D3D11_MAP mode = first == 0 ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE_NO_OVERWRITE;
  if (FAILED(device_.Context().Map(Get(), 0, mode, 0, &mapped))) return std::nullopt;
  std::ranges::copy(vertices, static_cast<std::byte*>(mapped.pData) + first * stride);
  device_.Context().Unmap(Get(), 0);
  used_ = first * stride + size;
  return first;
}

}  // namespace varur::d3d11
