// The vertex records that the back end draws from. Their elements follow each other without gaps.
#pragma once

#include <d3d11.h>

#include <vector>

namespace varur::d3d11 {

// The first three are VertexKind's; each of the first seven has a standard vertex shader of its number.
enum class VertexType {
  kColored2D,
  kTextured2D,
  kBlendTextured2D,
  kColored3D,
  kTextured3D,
  kLit3D,
  kForShaders3D,
  kCopy,
  kCopyEightCoordinates,
  // Rigid, with four bone weights and with eight; then the same with tangents.
  kModel,
  kModelFourBones,
  kModelEightBones,
  kBumpModel,
  kBumpModelFourBones,
  kBumpModelEightBones,
};
inline constexpr int kStandardVertexTypeCount = 7;

struct VertexFormat {
  std::vector<D3D11_INPUT_ELEMENT_DESC> elements;
  UINT stride = 0;
};

VertexFormat DescribeVertex(VertexType type);

}  // namespace varur::d3d11
