// The objects of the embedded shaders, each made on first use: a game needs few of them, and a driver may be slow to
// take one. The input layouts of the standard and copy vertices are made with the device; those of models on first use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <utility>

#include "media/base/tracked.h"
#include "media/d3d11/device.h"
#include "media/d3d11/vertex_formats.h"
#include "media/graphics/draw_setup.h"
#include "media/graphics/win/counted_ptr.h"

namespace varur::d3d11 {

// Code from a kest_shaders table, and what the log calls it if the device refuses it. Without a name the store logs
// nothing: its caller tells the refusal in its own words.
struct EmbeddedShader {
  std::span<const std::uint32_t> code;
  const char16_t* role = u"";
  int number = 0;
};

EmbeddedShader StandardVertexShader(VertexType type);
// Without `anyComparison` the alpha test is always Comparison::kGreater. With `opaqueTexture` the texture's alpha
// counts as 1.
EmbeddedShader StandardPixelShader(PixelSource source, ColorRule rule, bool anyComparison, bool opaqueTexture);

EmbeddedShader CopyVertexShader();
EmbeddedShader EightCoordinateCopyVertexShader();
EmbeddedShader CopyPixelShader();
EmbeddedShader FillPixelShader();
EmbeddedShader MaskPixelShader();

// Each object is made on first use; a refusal gives null and is tried again at the next use.
class ShaderStore {
 public:
  explicit ShaderStore(const Device& device) : device_(device) {}

  // Every shader above, so that a device that refuses one fails at start-up rather than at a draw. The log line is
  // ended by success or by the refusal's own message.
  [[nodiscard]] bool CreateStandardShaders();

  ID3D11VertexShader* Vertex(const EmbeddedShader& shader);
  ID3D11PixelShader* Pixel(const EmbeddedShader& shader);
  // For the standard vertex shader of a standard or copy type, the layout made by CreateStandardLayouts; any other
  // layout is made on first use and serves only shaders with the inputs of its `reader`.
  ID3D11InputLayout* Layout(VertexType type, const EmbeddedShader& reader);

  // Replaces the standard and copy layouts, each checked against the vertex shader of its own type. A refusal is logged
  // and ends the making; the layouts made before it stay.
  [[nodiscard]] bool CreateStandardLayouts();
  void ReleaseStandardLayouts();

 private:
  // The code that a standard or copy layout is checked against.
  static std::span<const std::uint32_t> StandardReader(VertexType type);

  const Device& device_;
  TrackedMap<const void*, CountedPtr<ID3D11VertexShader>> vertexShaders_{TrackedAllocator<char>()};  // by their code
  TrackedMap<const void*, CountedPtr<ID3D11PixelShader>> pixelShaders_{TrackedAllocator<char>()};
  std::array<CountedPtr<ID3D11InputLayout>, std::to_underlying(VertexType::kModel)> standardLayouts_;  // by type
  TrackedMap<std::pair<VertexType, const void*>, CountedPtr<ID3D11InputLayout>> otherLayouts_{TrackedAllocator<char>()};
};

}  // namespace varur::d3d11
