/*
 * Finds embedded shader code by what a draw needs and turns it into device objects, kept for the
 * life of the store. The free functions choose the code and the name used in the log; Vertex and
 * Pixel look the object up by the address of that code and create it if it is not there yet.
 * Layouts come from two places: a table indexed by vertex type, filled by CreateStandardLayouts,
 * and a map for other pairings of type and shader, filled on demand. CreateStandardShaders goes
 * through the same Vertex and Pixel, so later draws find its objects ready.
 */
#include "media/d3d11/shader_store.h"

#include <array>

#include "media/base/log.h"
#include "media/graphics/device_log.h"
#include "media/graphics/win/refused_shaders.h"
#include "standard_code.h"

namespace varur::d3d11 {
namespace {

// Two flags give four variants of each colour rule.
constexpr int kVariantsPerSource = kColorRuleCount * 4;

// The generated table is searched by name, which is too slow for every draw.
template <int Count>
auto FindAll(auto nameOf) {
  std::array<std::span<const std::uint32_t>, Count> codes;
  for (int index = 0; index < Count; ++index) codes[index] = standard_code::Find(nameOf(index));
  return codes;
}

// The key is the address of the code, not its content, so the code must stay in place as long as
// the store; role and number play no part in the lookup. Indexing the map adds a null entry on
// first use, and a refusal leaves it null, which is what makes the next call try again.
template <typename Interface>
Interface* FindOrCreate(TrackedMap<const void*, CountedPtr<Interface>>& objects, const EmbeddedShader& shader,
                        auto create) {
  CountedPtr<Interface>& object = objects[shader.code.data()];
  // Code on the refused list never reaches the device, but is reported like a refusal of the
  // device's own.
  if (!object && (IsShaderCodeRefused(shader.code) ||
                  FAILED(create(shader.code.data(), shader.code.size_bytes(), object.Out())))) {
    if (*shader.role) AddLogFormatU16(u"%s No.%d の作成に失敗しました", shader.role, shader.number);
  }
  return object.Get();
}

// The device checks the elements against the input signature inside the vertex shader's code, so
// it needs the code itself and not the shader object.
bool CreateLayout(ID3D11Device& device, VertexType type, std::span<const std::uint32_t> reader,
                  CountedPtr<ID3D11InputLayout>& layout) {
  const auto elements = DescribeVertex(type).elements;
  return SUCCEEDED(device.CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()), reader.data(),
                                            reader.size_bytes(), layout.Out()));
}

}  // namespace

EmbeddedShader StandardVertexShader(VertexType type) {
  // The static table is filled by name on the first call; later calls only index it.
  static const auto codes = FindAll<kStandardVertexTypeCount>([](int i) { return Format("kStandardVertex%d", i); });
  const int number = std::to_underlying(type);
  return {codes[number], u"標準描画用の複雑な処理を行わない頂点シェーダーオブジェクト", number};
}

// The index is built in the order in which the table's names are taken apart: source, rule,
// anyComparison, opaqueTexture. Source 1, rule 2, true, false gives kVariantsPerSource + 8 + 2,
// which splits back into the name kStandardPixel1210. Change both sides together.
EmbeddedShader StandardPixelShader(PixelSource source, ColorRule rule, bool anyComparison, bool opaqueTexture) {
  static const auto codes = FindAll<kPixelSourceCount * kVariantsPerSource>([](int i) {
    return Format("kStandardPixel%d%d%d%d", i / kVariantsPerSource, i % kVariantsPerSource / 4, i % 4 / 2, i % 2);
  });
  const int number = std::to_underlying(source) * kVariantsPerSource + std::to_underlying(rule) * 4 +
                     anyComparison * 2 + opaqueTexture;
  // Numbered within their set, the shaders without a texture and those with one.
  if (source == PixelSource::kVertex) {
    return {codes[number], u"固定機能パイプライン互換のピクセルシェーダーオブジェクト( テクスチャなし )", number};
  }
  return {codes[number], u"固定機能パイプライン互換のピクセルシェーダーオブジェクト( テクスチャあり )",
          number - kVariantsPerSource};
}

EmbeddedShader CopyVertexShader() { return {standard_code::kCopyVertex, u"単純転送用の頂点シェーダーオブジェクト"}; }
EmbeddedShader EightCoordinateCopyVertexShader() {
  return {standard_code::kCopyVertex8, u"テクスチャ座標8個の単純転送用の頂点シェーダーオブジェクト"};
}
EmbeddedShader CopyPixelShader() { return {standard_code::kCopyPixel, u"単純転送用のピクセルシェーダーオブジェクト"}; }
EmbeddedShader FillPixelShader() { return {standard_code::kFillPixel, u"単純転送用のピクセルシェーダーオブジェクト"}; }
EmbeddedShader MaskPixelShader() {
  return {standard_code::kMaskPixel, u"マスク処理用のピクセルシェーダーオブジェクト"};
}

// Stops at the first refusal. The objects made before it stay in the maps.
bool ShaderStore::CreateStandardShaders() {
  AddLogTextU16(u"シェーダーコード関係の初期化.... ");
  for (int type = 0; type < kStandardVertexTypeCount; ++type) {
    if (!Vertex(StandardVertexShader(VertexType{type}))) return false;
  }
  for (std::uint8_t source = 0; source < kPixelSourceCount; ++source) {
    for (std::uint8_t rule = 0; rule < kColorRuleCount; ++rule) {
      for (const bool anyComparison : {false, true}) {
        for (const bool opaqueTexture : {false, true}) {
          if (!Pixel(StandardPixelShader(PixelSource{source}, ColorRule{rule}, anyComparison, opaqueTexture))) {
            return false;
          }
        }
      }
    }
  }
  if (!Pixel(MaskPixelShader()) || !Vertex(CopyVertexShader()) || !Vertex(EightCoordinateCopyVertexShader()) ||
      !Pixel(CopyPixelShader()) || !Pixel(FillPixelShader())) {
    return false;
  }
  AddLogTextU16(u"成功\n");
  return true;
}

ID3D11VertexShader* ShaderStore::Vertex(const EmbeddedShader& shader) {
  return FindOrCreate(vertexShaders_, shader, [&](const void* code, SIZE_T size, ID3D11VertexShader** object) {
    return device_->CreateVertexShader(code, size, nullptr, object);
  });
}

ID3D11PixelShader* ShaderStore::Pixel(const EmbeddedShader& shader) {
  return FindOrCreate(pixelShaders_, shader, [&](const void* code, SIZE_T size, ID3D11PixelShader** object) {
    return device_->CreatePixelShader(code, size, nullptr, object);
  });
}

ID3D11InputLayout* ShaderStore::Layout(VertexType type, const EmbeddedShader& reader) {
  // The table covers the types numbered below kModel. For such a type with its standard reader the
  // entry is returned as it is, which is null until CreateStandardLayouts has run and again after
  // ReleaseStandardLayouts.
  const auto index = std::to_underlying(type);
  const bool standard = index < std::ssize(standardLayouts_);
  if (standard && reader.code.data() == StandardReader(type).data()) return standardLayouts_[index].Get();
  // Lit vertices and those of a program's own shaders are read by other shaders than the standard one of their type.
  CountedPtr<ID3D11InputLayout>& layout = otherLayouts_[{type, reader.code.data()}];
  // A refused model layout is not logged; either kind stays null until the next use tries again.
  if (!layout && !CreateLayout(*device_.Get(), type, reader.code, layout) && standard) {
    AddLogFormatU16(u"標準描画用の ID3D11InputLayout の作成に失敗");
  }
  return layout.Get();
}

// The copy types are picked out first because the table behind StandardVertexShader has entries
// only for the kStandardVertexTypeCount standard types.
std::span<const std::uint32_t> ShaderStore::StandardReader(VertexType type) {
  if (type == VertexType::kCopy) return CopyVertexShader().code;
  if (type == VertexType::kCopyEightCoordinates) return EightCoordinateCopyVertexShader().code;
  return StandardVertexShader(type).code;
}

bool ShaderStore::CreateStandardLayouts() {
  // Emptied first, so that after a refusal no layout of an earlier call is left among the new
  // ones. The layouts in otherLayouts_ are not touched.
  ReleaseStandardLayouts();
  AddLogTextU16(u"各種 ID3D11InputLayout の作成.... ");
  ID3D11Device& device = *device_.Get();
  for (int number = 0; number < kStandardVertexTypeCount; ++number) {
    const VertexType type{number};
    if (!CreateLayout(device, type, StandardReader(type), standardLayouts_[number])) {
      return Fail(u"標準描画用の ID3D11InputLayout の作成に失敗");
    }
  }
  for (const auto& [type, failure] :
       {std::pair{VertexType::kCopy, u"単純転送用の ID3D11InputLayout の作成に失敗"},
        {VertexType::kCopyEightCoordinates, u"テクスチャ座標8個の単純転送用の ID3D11InputLayout の作成に失敗"}}) {
    if (!CreateLayout(device, type, StandardReader(type), standardLayouts_[std::to_underlying(type)])) {
      return Fail(failure);
    }
  }
  AddLogTextU16(u"成功\n");
  return true;
}

void ShaderStore::ReleaseStandardLayouts() {
  for (CountedPtr<ID3D11InputLayout>& layout : standardLayouts_) layout.Reset();
}

}  // namespace varur::d3d11
