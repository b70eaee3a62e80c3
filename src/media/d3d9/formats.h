// The format that this device gives to each kind of texture and depth buffer.
#pragma once

#include <d3d9.h>

#include <array>
#include <functional>
#include <utility>

#include "media/graphics/graph_record.h"

namespace varur::d3d9 {

class FormatTable {
 public:
  using SupportTest = std::function<bool(D3DFORMAT format, DWORD usage)>;

  // Logs each choice. False if the device lacks a kind that no game can do without.
  [[nodiscard]] bool Choose(D3DFORMAT backBuffer, int screenColorBits, const SupportTest& supports);

  // D3DFMT_UNKNOWN where the device has none.
  D3DFORMAT For(TextureFormat format) const;
  // The one that the image names, if it does.
  D3DFORMAT For(const GraphOriginalImage& image) const;
  D3DFORMAT For(DepthFormat format) const { return depth_[std::to_underlying(format)]; }

 private:
  class Chooser;

  std::array<D3DFORMAT, kTextureFormatCount> textures_{};
  std::array<D3DFORMAT, 3> depth_{};
};

// Null for formats of blocks or depths.
const ColorFormat* ColorFormatOfD3DFormat(D3DFORMAT format);

// BlockCode::kNone for a format of pixels.
BlockCode BlockCodeOf(D3DFORMAT format);

}  // namespace varur::d3d9
