// The dynamic buffer through which vertices from memory reach the device. Runs are appended until it is full, so the
// device never has to wait for an earlier one to be drawn.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "media/d3d11/device.h"
#include "media/graphics/win/counted_ptr.h"

namespace varur::d3d11 {

class VertexStream {
 public:
  explicit VertexStream(const Device& device) : device_(device) {}

  [[nodiscard]] bool Create();

  // Grows the buffer if need be. The result is the number of the run's first vertex in Get().
  std::optional<UINT> Append(std::span<const std::byte> vertices, UINT stride);
  ID3D11Buffer* Get() const { return buffer_.Get(); }

 private:
  bool Allocate(UINT size);

  const Device& device_;
  CountedPtr<ID3D11Buffer> buffer_;
  UINT size_ = 0;
  UINT used_ = 0;
};

}  // namespace varur::d3d11
