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

// A device with shaders gets them all at once, right after its shaders: those of the models by kind and number of
// coordinate sets, then the twelve common ones, of which four repeat others. One that the device refuses is null.
class VertexDeclarations {
 public:
  static constexpr int kCommonCount = 12;
  static constexpr int kModelKinds = 6;

  explicit VertexDeclarations(const Device& device) : device_(device) {}

  void CreateAll();
  int CreatedCount() const;

  // Made here if CreateAll was not.
  IDirect3DVertexDeclaration9* For(CommonVertex vertex);
  IDirect3DVertexDeclaration9* For(const ModelVertex& vertex);

 private:
  using Declaration = ComPtr<IDirect3DVertexDeclaration9>;

  IDirect3DVertexDeclaration9* FindOrCreate(Declaration& declaration, const auto& vertex);

  const Device& device_;
  std::array<Declaration, kCommonCount> common_;
  std::array<std::array<Declaration, ModelVertex::kMaxCoordinateSets + 1>, kModelKinds> models_;
};

}  // namespace varur::d3d9
