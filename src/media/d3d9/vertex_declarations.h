// Tells vertex shaders how vertices are laid out.
#pragma once

#include <array>
#include <vector>

#include "media/d3d9/device.h"

namespace varur::d3d9 {

struct VertexLayout {
  std::vector<D3DVERTEXELEMENT9> elements;  // without the end marker
  UINT stride = 0;
};

enum class CommonVertex {
  kColored2D,
  kTextured2D,
  kBlendTextured2D,
  kEightCoordinates2D,
  kColored3D,
  kTextured3D,
  kLit3D,
  kShader3D,
};

enum class Skinning { kRigid, kFourBones, kEightBones };

struct ModelVertex {
  static constexpr int kMaxCoordinateSets = 8;

  bool tangents = false;
  Skinning skinning = Skinning::kRigid;
  int coordinateSets = 0;
};

VertexLayout LayoutOf(CommonVertex vertex);
VertexLayout LayoutOf(const ModelVertex& vertex);

// Each is made when first asked for, and is null if the device refuses it.
class VertexDeclarations {
 public:
  explicit VertexDeclarations(const Device& device) : device_(device) {}

  IDirect3DVertexDeclaration9* For(CommonVertex vertex);
  IDirect3DVertexDeclaration9* For(const ModelVertex& vertex);

 private:
  using Declaration = ComPtr<IDirect3DVertexDeclaration9>;

  IDirect3DVertexDeclaration9* FindOrCreate(Declaration& declaration, const auto& vertex);

  const Device& device_;
  std::array<Declaration, 8> common_;
  std::array<std::array<Declaration, ModelVertex::kMaxCoordinateSets + 1>, 6> models_;
};

}  // namespace varur::d3d9
