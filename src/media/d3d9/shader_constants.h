// The device's constant registers, shared out in layers. A register shows the value of the highest active layer that
// holds one, so a pass can borrow registers and hand them back without knowing what they held.
#pragma once

#include <d3d9.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <span>
#include <utility>

#include "media/base/vector.h"

namespace varur::d3d9 {

// From the lowest to the highest.
enum class ConstantLayer { kBase, kFilter, kModel, kUser };
using LayerMask = std::bitset<4>;  // by ConstantLayer

inline constexpr LayerMask kBaseLayer{0b0001};
inline constexpr LayerMask kFilterLayers{0b0011};
inline constexpr LayerMask kModelLayers{0b0101};

template <typename Register, int Count>
class RegisterBank {
 public:
  void SetValues(ConstantLayer layer, int first, std::span<const Register> values) {
    for (const Register& value : values) Store(layer, first++, value);
  }
  void Set(int index, const Register& value) { Store(ConstantLayer::kBase, index, value); }

  void ClearRange(ConstantLayer layer, int first, int count) {
    for (int index = first; index < first + count; ++index) Store(layer, index, std::nullopt);
  }

  // Zero if nothing was set.
  Register Get(int index) const { return layers_[0].at(index).value_or(Register{}); }

  // Calls `send(first, values)` for each run of registers that must change. One that no active layer holds stays.
  void Commit(LayerMask active, auto send) {
    if (active != committedLayers_) Touch(0, Count);
    committedLayers_ = active;
    for (int first = staleFirst_; first < staleEnd_; ++first) {
      int end = first;
      while (end < staleEnd_ && Refresh(end, active)) ++end;
      if (end > first) send(first, std::span<const Register>(onDevice_).subspan(first, end - first));
      first = end;
    }
    staleFirst_ = Count;
    staleEnd_ = 0;
  }

 private:
  void Store(ConstantLayer layer, int index, const std::optional<Register>& value) {
    layers_[static_cast<std::size_t>(layer)].at(index) = value;
    Touch(index, index + 1);
  }

  void Touch(int first, int end) {
    staleFirst_ = std::min(staleFirst_, first);
    staleEnd_ = std::max(staleEnd_, end);
  }

  // True if the device's copy has changed.
  bool Refresh(int index, LayerMask active) {
    for (std::size_t layer = layers_.size(); layer-- > 0;) {
      const std::optional<Register>& value = layers_[layer][index];
      if (active[layer] && value) return std::exchange(onDevice_[index], *value) != *value;
    }
    return false;
  }

  std::array<std::array<std::optional<Register>, Count>, LayerMask().size()> layers_;
  std::array<Register, Count> onDevice_{};  // a new device's are zero too
  LayerMask committedLayers_;
  int staleFirst_ = Count;
  int staleEnd_ = 0;
};

struct ShaderConstantSet {
  // Before every draw with a shader.
  void Commit(IDirect3DDevice9& device, LayerMask active);

  RegisterBank<Vector4F, 256> vertexFloats;
  RegisterBank<BOOL, 16> vertexBools;
  RegisterBank<Vector4F, 224> pixelFloats;
};

// Where the base layer keeps what. Matrices are transposed.
namespace vertex_register {
inline constexpr int kZeroOne = 0;
inline constexpr int kAmbient = 1;  // the global ambient light on the material, plus its emissive colour
inline constexpr int kProjection = 2;
inline constexpr int kView = 6;
inline constexpr int kFog = 10;
inline constexpr int kMaterial = 11;  // diffuse; specular; the power and the global ambient colour
inline constexpr int kLights = 14;    // four blocks
inline constexpr int kColorSources = 43;
inline constexpr int kShadowMaps = 44;
inline constexpr int kWorld = 94;
}  // namespace vertex_register

namespace vertex_bool {
inline constexpr int kFog = 0;     // linear, exponential, squared, any
inline constexpr int kLights = 4;  // for each of four: enabled, has a position, is a spot
}  // namespace vertex_bool

namespace pixel_register {
inline constexpr int kZeroHalfOneTwo = 0;
inline constexpr int kAmbient = 1;
inline constexpr int kMaterial = 2;
inline constexpr int kFactor = 5;
inline constexpr int kFogColor = 8;
inline constexpr int kLightColors = 9;  // for each of four: diffuse, specular, ambient
inline constexpr int kShadowMaps = 18;
inline constexpr int kColorOffset = 22;  // in y, z and w
inline constexpr int kLights = 32;       // six blocks
}  // namespace pixel_register

}  // namespace varur::d3d9
