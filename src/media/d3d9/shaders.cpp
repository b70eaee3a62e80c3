/*
 * Makes the back end's shaders from compiled code found by name, and picks one for each draw. The
 * 2D and mask shaders are made together in Create, and their success sets the model on which InUse
 * and the other methods depend. Model and shadow map shaders are made on first request through
 * Made, which keeps them in their slots. Null tells the caller to draw by the texture stages.
 * EndsWithinItsBytes stands apart: it walks a shader's tokens without touching the device.
 */
#include "media/d3d9/shaders.h"

#include <utility>

#include "filter_shaders.h"
#include "media/base/bytes.h"
#include "media/graphics/device_log.h"
#include "media/graphics/win/refused_shaders.h"
#include "media/model/mesh_shader_digits.h"
#include "model_code.h"
#include "standard_code.h"

namespace varur::d3d9 {
namespace {

bool CreateShader(const Device& device, std::span<const std::uint32_t> code, ComPtr<IDirect3DPixelShader9>& shader) {
  return SUCCEEDED(device->CreatePixelShader(reinterpret_cast<const DWORD*>(code.data()), &shader));
}
bool CreateShader(const Device& device, std::span<const std::uint32_t> code, ComPtr<IDirect3DVertexShader9>& shader) {
  return SUCCEEDED(device->CreateVertexShader(reinterpret_cast<const DWORD*>(code.data()), &shader));
}

// A model program is made into its empty slot at every call until the device takes it: a refusal is not remembered,
// and nothing is logged, since the model is then drawn by the texture stages. Its code is looked up only while the
// slot is empty.
template <typename Shader>
Shader* Made(const Device& device, auto findCode, ComPtr<Shader>& slot) {
  if (slot) return slot.Get();
  const std::span<const std::uint32_t> code = findCode();
  // Code that is missing or on the refused list does not reach the device; the slot stays empty
  // and null is returned.
  if (!code.empty() && !IsShaderCodeRefused(code)) CreateShader(device, code, slot);
  return slot.Get();
}

// Before model 2 an instruction does not tell its length. Its operands are then passed over one by one, which is safe
// for all but the raw floats of a definition.
std::size_t TokensAfter(std::uint32_t token, ShaderModel model) {
  constexpr std::uint32_t kOperandBit = 0x80000000;
  constexpr std::size_t kDefinitionOperands = 5;
  // The top bit marks an operand, which has nothing of its own to skip.
  if (token & kOperandBit) return 0;
  const std::uint32_t opcode = token & D3DSI_OPCODE_MASK;
  // A comment states its length in every model: 0x0003FFFE is followed by three tokens of text.
  if (opcode == D3DSIO_COMMENT) return (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
  if (model >= ShaderModel::k2) return (token & D3DSI_INSTLENGTH_MASK) >> D3DSI_INSTLENGTH_SHIFT;
  // A definition has a destination and four floats. Those must be skipped as data: 1.0 is
  // 0x3F800000, whose top bit is clear, so it would be read as an instruction.
  return opcode == D3DSIO_DEF ? kDefinitionOperands : 0;
}

}  // namespace

void Shaders::Create(const Device& device) {
  // The model is stored after everything was made. If one shader fails, InUse stays false and the
  // ones already made are not handed out.
  if (device.HighestShaderModel() != ShaderModel::kNone && CreateAll(device)) model_ = device.HighestShaderModel();
  AddLogTextU16(InUse() ? u"プログラマブルシェーダーを使用します\n" : u"プログラマブルシェーダーを使用しません\n");
}

bool Shaders::CreateAll(const Device& device) {
  for (const auto& [name, shaders] :
       {std::pair{"kUntextured", &untextured_}, {"kTextured", &textured_}, {"kOpaque", &opaque_}}) {
    for (int rule = 0; rule < kColorRuleCount; ++rule) {
      // The rule's number completes the name, so rule 3 of the textured set is kTextured3. For
      // uses the same number as its index.
      if (!CreateShader(device, standard_code::Find(Format("%s%d", name, rule)), (*shaders)[rule])) {
        return Fail(u"基本シェーダーオブジェクトの作成に失敗しました");
      }
    }
  }
  return CreateShader(device, standard_code::kMask, mask_) ||
         Fail(u"マスク処理用シェーダーオブジェクトの作成に失敗しました");
}

IDirect3DPixelShader9* Shaders::For(const DrawSetup& setup) const {
  if (!InUse() || setup.request.blendTexture) return nullptr;
  // Without a texture the opaque flag is not looked at.
  const ByRule& shaders = !setup.request.texture ? untextured_ : setup.opaqueTexture ? opaque_ : textured_;
  return shaders[std::to_underlying(setup.rule)].Get();
}

IDirect3DVertexShader9* Shaders::ModelVertex(const Device& device, int group, bool outline) {
  // The group indexes an array of three, so it is checked before the slot is taken.
  if (!InUse() || group < 0 || group > 2) return nullptr;
  return Made(device, [&] { return ModelVertexCode(group, outline); }, modelVertex_[group][outline ? 1 : 0]);
}

IDirect3DPixelShader9* Shaders::ModelPixel(const Device& device, int kind) {
  if (!InUse() || kind < 0 || kind >= static_cast<int>(modelPixel_.size())) return nullptr;
  return Made(device, [&] { return ModelPixelCode(kind); }, modelPixel_[static_cast<std::size_t>(kind)]);
}

IDirect3DVertexShader9* Shaders::ModelLitVertex(const Device& device, int perPixelVertex) {
  const ModelPerPixelVertexNumber number = ReadModelPerPixelVertexNumber(perPixelVertex);
  // A negative number selects no shader, and is turned away before its digits are used as indices.
  if (model_ < ShaderModel::k3 || perPixelVertex < 0) return nullptr;
  return Made(
      device, [&] { return model_code::Find(Format("kModelLitVertex%d%d", number.group, number.bump ? 1 : 0)); },
      modelLitVertex_[number.group][number.bump ? 1 : 0]);
}

IDirect3DPixelShader9* Shaders::ModelLitPixel(const Device& device, int perPixelPixel) {
  const ModelPerPixelNumber number = ReadModelPerPixelNumber(perPixelPixel);
  if (model_ < ShaderModel::k3 || perPixelPixel < 0) return nullptr;
  // The shaded digit counts just for toon: 0 is plain, 1 toon, 2 shaded toon.
  const int kind = !number.toon ? 0 : number.shaded ? 2 : 1;
  return Made(
      device, [&] { return model_code::Find(Format("kModelLitPixel%d", kind)); },
      modelLitPixel_[static_cast<std::size_t>(kind)]);
}

IDirect3DPixelShader9* Shaders::ShadowMapPixel(const Device& device) {
  if (!InUse()) return nullptr;
  return Made(device, [] { return model_code::kShadowMapPixel; }, shadowMapPixel_);
}

std::span<const std::uint32_t> Shaders::FilterCode(std::string_view name) const {
  const std::span<const std::uint32_t> code = filter_code::Find(name);
  // The emptiness test must come first, as front() needs a token to read the version from.
  return !code.empty() && ShaderModelOf(code.front()) <= model_ ? code : code.first(0);
}

std::span<const std::uint32_t> ModelVertexCode(int group, bool outline) {
  return model_code::Find(Format(outline ? "kModelOutline%d" : "kModelVertex%d", group));
}

std::span<const std::uint32_t> ModelPixelCode(int kind) { return model_code::Find(Format("kModelPixel%d", kind)); }

// The first token is the version, which decides how lengths are read. In model 2 the add token
// 0x03000002 has three operands, so 12 bytes are passed over before the next instruction. Code
// that runs out before an end token gives false.
bool EndsWithinItsBytes(std::span<const std::byte> code) {
  ByteReader reader(code);
  const ShaderModel model = ShaderModelOf(reader.Read<std::uint32_t>());
  while (!reader.Failed()) {
    const auto token = reader.Read<std::uint32_t>();
    if (token == D3DSIO_END) return true;
    reader.Take(TokensAfter(token, model) * sizeof token);
  }
  return false;
}

}  // namespace varur::d3d9
