// The constant buffers that the shaders read, field for field as they lie on the device.
#pragma once

#include <array>
#include <type_traits>
#include <utility>

#include "media/base/matrix.h"
#include "media/base/vector.h"
#include "media/d3d11/state_cache.h"
#include "media/graphics/lights.h"
#include "media/image/color.h"

namespace varur::d3d11 {

inline constexpr int kLightSlots = 6;
inline constexpr int kModelMatrixCount = 54;

// Matrices are stored transposed, so that a register is a column.

// Positions and directions are in view space.
struct LightConstants {
  LightType type = LightType::kUnset;
  VectorF unused;
  VectorF position;
  float rangeSquared = 0;
  VectorF direction;
  float falloff = 0;
  VectorF diffuse;
  float outerCosine = 0;  // of half the cone's angle
  VectorF specular;
  float spotFactor = 0;  // 1 / (inner cosine - outer cosine)
  ColorF ambient;        // times the material's, while the light is on
  Vector4F attenuation;
};

struct CommonConstants {
  std::array<LightConstants, kLightSlots> lights;
  ColorF materialDiffuse;
  ColorF materialSpecular;
  ColorF materialEmissive;
  float materialPower = 0;
  VectorF globalAmbient;
  Vector4F fog;  // a linear fog's share is x + y * depth; then the density, and e
  ColorF fogColor;
};

struct TransformConstants {
  MatrixF drawArea;
  MatrixF projection;
  Matrix3x4TF view;
  Matrix3x4TF world;
  Vector4F vertexParam;
  Vector4F vertexFlags{1, 1, 1};  // use the vertex's diffuse, use its specular, specular on
};

struct ShadowTexConstants {
  std::array<MatrixF, kShadowMapSlots> shadowMaps;
  std::array<Vector4F, 2> textureCoord{{{1, 0, 0, 0}, {0, 1, 0, 0}}};
  std::array<Vector4F, 4> unused;
};

// What the model programs are told of the slot of the shader table that they stand for.
struct ModelParams {
  std::array<std::array<int, 4>, 2> lightTypes{};
  std::array<int, 4> modes{};  // lighting, material kind, outline pass, textured
  ColorF ambientTerm;
  Vector4F outline;
  ColorF outlineColor;
  std::array<int, 4> fogMode{};
  std::array<int, 4> layers{};   // the second layer's blend plus 1, a specular map, a sphere map's blend
  std::array<int, 4> surface{};  // a normal map, shadow maps in use, drawing into a shadow map, the colour rule
  std::array<int, 4> toon{};     // the diffuse gradation multiplies, the specular one adds, the brightness volume, the
                                 // gradations that hold an image

  friend bool operator==(const ModelParams&, const ModelParams&) = default;
};
static_assert(sizeof(ModelParams) == 160);

using ModelMatrixConstants = std::array<Matrix3x4TF, kModelMatrixCount>;

struct PixelBaseConstants {
  ColorF factor;
  float multiplyAlphaColor = 0;
  float alphaReference = -1 / 255.0f;
  std::array<float, 2> unused1{};
  Comparison alphaComparison = Comparison::kGreater;
  std::array<int, 3> unused2{};
  VectorF drawFlags;  // for user shaders; the library leaves them at 0
  float drawFlag = 0;
  ColorF colorOffset;

  friend bool operator==(const PixelBaseConstants&, const PixelBaseConstants&) = default;
};

struct ShadowSlotConstants {
  float depthBias = 1;
  float gradation = 0;
  std::array<float, 3> shadowsLight{1, 1, 1};
  VectorF unused;
};
using PixelShadowConstants = std::array<ShadowSlotConstants, kShadowMapSlots>;

// Each filter has its own layout.
using FilterConstants = std::array<float, 320>;

static_assert(sizeof(CommonConstants) == 768 && sizeof(TransformConstants) == 256 &&
              sizeof(ShadowTexConstants) == 288 && sizeof(PixelBaseConstants) == 80 &&
              sizeof(PixelShadowConstants) == 96);

// Null, after a line in the log, unless the device accepts the size.
CountedPtr<ID3D11Buffer> CreateConstantBuffer(const Device& device, UINT size);

// Written in memory, and sent whole before the next draw.
template <typename Values>
class ConstantBuffer {
  static_assert(sizeof(Values) % 16 == 0 && std::is_trivially_copyable_v<Values>);

 public:
  [[nodiscard]] bool Create(const Device& device) {
    buffer_ = CreateConstantBuffer(device, sizeof(Values));
    return static_cast<bool>(buffer_);
  }

  const Values& Get() const { return values_; }
  Values& Edit() {
    changed_ = true;
    return values_;
  }
  void Set(const Values& values) {
    if (values != values_) Edit() = values;
  }

  ID3D11Buffer* Upload(ID3D11DeviceContext& context) {
    if (std::exchange(changed_, false)) context.UpdateSubresource(buffer_.Get(), 0, nullptr, &values_, 0, 0);
    return buffer_.Get();
  }

 private:
  Values values_{};
  bool changed_ = true;
  CountedPtr<ID3D11Buffer> buffer_;
};

struct Constants {
  [[nodiscard]] bool Create(const Device& device);
  // Right before a draw.
  void Commit(ID3D11DeviceContext& context, StateCache& state);

  ConstantBuffer<CommonConstants> common;        // b0 of both stages
  ConstantBuffer<TransformConstants> transform;  // b1 to b3 of the vertex shader
  ConstantBuffer<ShadowTexConstants> shadowTex;
  ConstantBuffer<ModelMatrixConstants> modelMatrices;
  ConstantBuffer<PixelBaseConstants> pixelBase;  // b1 to b3 of the pixel shader
  ConstantBuffer<PixelShadowConstants> pixelShadow;
  ConstantBuffer<FilterConstants> filter;
  ConstantBuffer<ModelParams> modelParams;  // b4 of both stages, bound by the model draws
};

}  // namespace varur::d3d11
