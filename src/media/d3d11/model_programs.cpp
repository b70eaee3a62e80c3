/*
 * Finds the embedded code of the model programs and turns the user's shader handles into Direct3D
 * shaders. Codes are looked up by name at first use and kept. ModelInputLayout builds on the same
 * vertex table, and UserShaderPrograms yields the user's shaders together or not at all.
 */
#include "media/d3d11/model_programs.h"

#include "media/base/log.h"
#include "media/d3d11/handle_objects.h"
#include "media/graphics/device_handles.h"
#include "media/graphics/draw_state.h"
#include "media/model/shader_choice.h"
#include "media/text/format.h"
#include "model_code.h"

namespace varur::d3d11 {
namespace {

constexpr DrawState& state = GetDrawState();

}  // namespace

EmbeddedShader ModelVertexCode(int group, bool bump, bool outline) {
  // Filled once, at the first call: places 0 to 3 are the plain groups, 4 to 7 their outlines and
  // 8 to 10 the groups with tangents.
  static const std::array<std::span<const std::uint32_t>, kModelVertexPrograms> codes = [] {
    std::array<std::span<const std::uint32_t>, kModelVertexPrograms> found;
    for (std::size_t g = 0; g < 4; ++g) {
      found[g] = model_code::Find(Format("kModelVertex%d", static_cast<int>(g)));
      found[g + 4] = model_code::Find(Format("kModelOutline%d", static_cast<int>(g)));
      if (g < 3) found[g + 8] = model_code::Find(Format("kModelBump%d", static_cast<int>(g)));
    }
    return found;
  }();
  // Outline wins over bump: group 2 gives 6 as an outline and 10 with bump alone. Group 3 with
  // bump alone would give 11, past the table, so callers must not ask for it.
  const int number = group + (outline ? 4 : bump ? 8 : 0);
  return {codes[static_cast<std::size_t>(number)], u"", number};
}

EmbeddedShader ModelPixelCode() {
  static const std::span<const std::uint32_t> code = model_code::Find("kModelPixel");
  return {code, u"", 0};
}

ID3D11InputLayout* ModelInputLayout(ShaderStore& shaders, VertexGroup group, bool bump) {
  const EmbeddedShader reader = ModelVertexCode(static_cast<int>(group), bump, false);
  if (!shaders.Vertex(reader)) {
    AddLogTextU16(u"Graphics_D3D11_InputLayout_Model_Create で頂点シェーダーの作成に失敗しました\n");
    return nullptr;
  }
  const auto type =
      static_cast<VertexType>(std::to_underlying(VertexType::kModel) + static_cast<int>(group) + (bump ? 3 : 0));
  return shaders.Layout(type, reader);
}

UserPrograms UserShaderPrograms() {
  UserPrograms user;
  if (!GetModelShaderSwitches().userShaders) return user;
  const auto object = [&](int handle, ShaderKind kind) -> const ShaderObject* {
    // No handle is no failure: the stage stays null and the set usable.
    if (handle <= 0) return nullptr;
    const ShaderRecord* const record = GetShaderHandleObject(handle);
    const ShaderObject* const found = record && record->kind == kind ? ObjectOf(*record) : nullptr;
    // Once one handle fails, a later good one cannot make the set usable again.
    user.usable = user.usable && found != nullptr;
    return found;
  };
  if (const ShaderObject* const found = object(state.userShaders.vertex, ShaderKind::kVertex))
    user.vertex = found->vertex.Get();
  if (const ShaderObject* const found = object(state.userShaders.geometry, ShaderKind::kGeometry))
    user.geometry = found->geometry.Get();
  if (const ShaderObject* const found = object(state.userShaders.pixel, ShaderKind::kPixel))
    user.pixel = found->pixel.Get();
  // A good vertex shader beside a failed pixel shader is dropped too, so the user's stages are not
  // mixed with the table's because of a bad handle.
  return user.usable ? user : UserPrograms{.usable = false};
}

}  // namespace varur::d3d11
