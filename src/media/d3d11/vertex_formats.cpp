/*
 * Builds the input layouts for the vertex records in memory. With lays elements end to end in one
 * buffer slot, deriving semantic numbers and offsets, and DescribeVertex lists the elements of
 * each type, building the richer model types on top of simpler ones. The element order must match
 * the records byte for byte.
 */
#include "media/d3d11/vertex_formats.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace varur::d3d11 {
namespace {

struct Element {
  const char* semantic;
  DXGI_FORMAT format;
  UINT size;
};

constexpr Element kPosition2{"POSITION", DXGI_FORMAT_R32G32_FLOAT, 8};
constexpr Element kPosition3{"POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 12};
constexpr Element kPosition4{"POSITION", DXGI_FORMAT_R32G32B32A32_FLOAT, 16};
constexpr Element kNormal{"NORMAL", DXGI_FORMAT_R32G32B32_FLOAT, 12};
constexpr Element kTangent{"TANGENT", DXGI_FORMAT_R32G32B32_FLOAT, 12};
constexpr Element kBinormal{"BINORMAL", DXGI_FORMAT_R32G32B32_FLOAT, 12};
constexpr Element kColor{"COLOR", DXGI_FORMAT_B8G8R8A8_UNORM, 4};
constexpr Element kUv{"TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 8};
constexpr Element kModelColor{"COLOR", DXGI_FORMAT_R8G8B8A8_UNORM, 4};
constexpr Element kModelUv{"TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 16};  // four floats, of which two are read
constexpr Element kBones{"BLENDINDICES", DXGI_FORMAT_R8G8B8A8_UINT, 4};
constexpr Element kWeights{"BLENDWEIGHT", DXGI_FORMAT_R32G32B32A32_FLOAT, 16};

// Elements of one semantic are numbered as they come.
VertexFormat With(std::initializer_list<Element> elements, VertexFormat format = {}) {
  // For kLit3D the offsets come out as 0, 12, 24, 28, 32 and 40 with a stride of 48, and the
  // second colour becomes COLOR1. A format passed in is continued: its elements count towards the
  // numbers, and its stride is the next offset.
  for (const Element& element : elements) {
    const auto index = std::ranges::count(format.elements, std::string_view(element.semantic),
                                          &D3D11_INPUT_ELEMENT_DESC::SemanticName);
    format.elements.push_back(
        {element.semantic, static_cast<UINT>(index), element.format, 0, format.stride, D3D11_INPUT_PER_VERTEX_DATA, 0});
    format.stride += element.size;
  }
  return format;
}

}  // namespace

VertexFormat DescribeVertex(VertexType type) {
  using enum VertexType;
  switch (type) {
    case kColored2D: return With({kPosition4, kColor});
    case kTextured2D: return With({kPosition4, kColor, kUv});
    case kBlendTextured2D: return With({kPosition4, kColor, kColor, kUv, kUv});
    case kColored3D: return With({kPosition3, kColor});
    case kTextured3D: return With({kPosition3, kColor, kUv});
    case kLit3D: return With({kPosition3, kNormal, kColor, kColor, kUv, kUv});
    case kForShaders3D: return With({kPosition3, kPosition4, kNormal, kTangent, kBinormal, kColor, kColor, kUv, kUv});
    case kCopy: return With({kPosition2, kUv, kUv});
    case kCopyEightCoordinates: return With({kPosition2, kUv, kUv, kUv, kUv, kUv, kUv, kUv, kUv});
    case kModel: return With({kPosition3, kNormal, kModelColor, kModelColor, kModelUv, kModelUv});
    case kBumpModel: return With({kTangent, kBinormal}, DescribeVertex(kModel));
    // The bone types extend the enumerator before them by four bones, so the order of the enum
    // matters. kModel has 64 bytes, kModelFourBones 84 and kModelEightBones 104, with a second
    // BLENDINDICES and BLENDWEIGHT.
    default: return With({kBones, kWeights}, DescribeVertex(static_cast<VertexType>(std::to_underlying(type) - 1)));
  }
}

}  // namespace varur::d3d11
