#include "media/live2d/shader_archive.h"

#include <string_view>

#include "media/io/lz.h"
#include "media/io/resource_text.h"

namespace varur {
namespace {

// Made from the folders of the same names by tools/embed_archive. A test fails when they are out of date.
constexpr std::string_view kShaderTextD3D9 =
#include "media/live2d/shaders/d3d9.inc"
    ;
constexpr std::string_view kShaderTextD3D11 =
#include "media/live2d/shaders/d3d11.inc"
    ;

}  // namespace

std::shared_ptr<Archive> SetupLive2DShaderArchive(GraphicsApi api) {
  if (api == GraphicsApi::kSoftware) return nullptr;
  const auto packed = DecodeBase64Resource(api == GraphicsApi::kDirect3D11 ? kShaderTextD3D11 : kShaderTextD3D9);
  auto image = packed ? DecompressLz(*packed) : std::nullopt;
  return image ? Archive::OpenInMemory(std::move(*image)) : nullptr;
}

}  // namespace varur
