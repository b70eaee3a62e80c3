// The DXGI format that this device gives to each kind of texture and depth buffer.
#pragma once

#include <d3d11.h>

#include <array>
#include <utility>

#include "media/graphics/graph_record.h"

namespace varur::d3d11 {

inline constexpr DXGI_FORMAT kScreenFormat = DXGI_FORMAT_R8G8B8A8_UNORM;
inline constexpr DXGI_FORMAT kMaskFormat = DXGI_FORMAT_R8_UNORM;

struct DepthFormats {
  DXGI_FORMAT texture = DXGI_FORMAT_D16_UNORM;
  DXGI_FORMAT shaderView = DXGI_FORMAT_R16_UNORM;
  DXGI_FORMAT depthView = DXGI_FORMAT_D16_UNORM;
};

class FormatTable {
 public:
  // Asks the device, and logs each choice.
  void Choose(ID3D11Device& device);

  // DXGI_FORMAT_UNKNOWN where the device has none.
  DXGI_FORMAT For(TextureFormat format) const;
  const DepthFormats& For(DepthFormat format) const { return depth_[std::to_underlying(format)]; }

 private:
  class Chooser;

  std::array<DXGI_FORMAT, kTextureFormatCount> textures_{};
  std::array<DepthFormats, 3> depth_;
};

// Null for formats of blocks or depths.
const ColorFormat* FormatToColorFormat(DXGI_FORMAT format);

// DXGI_FORMAT_UNKNOWN for blocks that no device takes as they are.
DXGI_FORMAT FormatOfBlocks(BlockCode code);

}  // namespace varur::d3d11
