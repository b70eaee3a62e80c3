/*
 * Builds vertex declarations from short lists of fields and keeps each in a slot of its own.
 * LayOut turns a list into packed elements and a stride, LayoutOf picks the list for a common or a
 * model vertex, and FindOrCreate has the device make the declaration if its slot is still empty.
 * CreateAll and both forms of For go through FindOrCreate, so they share the slots and may be
 * called in either order.
 */
#include "media/d3d9/vertex_declarations.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace varur::d3d9 {
namespace {

// `count` elements of one usage in a row.
struct Field {
  D3DDECLUSAGE usage;
  D3DDECLTYPE type;
  int count = 1;
  int firstIndex = 0;
};

constexpr Field kPixelPosition{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT4};
constexpr Field kPosition{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT3};
// Index 1, because usage and index together identify an element, and kPosition has index 0 in the
// same vertex.
constexpr Field kSecondPosition{D3DDECLUSAGE_POSITION, D3DDECLTYPE_FLOAT4, 1, 1};
constexpr Field kNormal{D3DDECLUSAGE_NORMAL, D3DDECLTYPE_FLOAT3};

// A count of 0 gives a field for which LayOut adds nothing; this is how model vertices leave parts
// out.
constexpr Field Tangents(int count) { return {D3DDECLUSAGE_TANGENT, D3DDECLTYPE_FLOAT3, count}; }
constexpr Field Binormals(int count) { return {D3DDECLUSAGE_BINORMAL, D3DDECLTYPE_FLOAT3, count}; }
constexpr Field Colors(int count) { return {D3DDECLUSAGE_COLOR, D3DDECLTYPE_D3DCOLOR, count}; }
constexpr Field Coordinates(int count) { return {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT2, count}; }

// The types of one to four floats come first; the others that are used are four bytes.
UINT SizeOf(D3DDECLTYPE type) { return type <= D3DDECLTYPE_FLOAT4 ? 4 * (type + 1) : 4; }

VertexLayout LayOut(std::initializer_list<Field> fields) {
  VertexLayout layout;
  for (const Field& field : fields) {
    for (int index = field.firstIndex; index < field.firstIndex + field.count; ++index) {
      // The stride so far is the offset of the next element, so there are no gaps. For kTextured2D
      // the position is at 0, the colour at 16 and the coordinates at 20, and the stride ends at
      // 28.
      layout.elements.push_back({0, static_cast<WORD>(layout.stride), static_cast<BYTE>(field.type),
                                 D3DDECLMETHOD_DEFAULT, static_cast<BYTE>(field.usage), static_cast<BYTE>(index)});
      layout.stride += SizeOf(field.type);
    }
  }
  return layout;
}

// The vertex of each of the twelve common declarations.
constexpr CommonVertex kCommonVertices[VertexDeclarations::kCommonCount] = {
    CommonVertex::kTextured2D,         CommonVertex::kColored2D,       CommonVertex::kTextured2D,
    CommonVertex::kBlendTextured2D,    CommonVertex::kBlendTextured2D, CommonVertex::kColored3D,
    CommonVertex::kTextured3D,         CommonVertex::kLit3D,           CommonVertex::kShader3D,
    CommonVertex::kEightCoordinates2D, CommonVertex::kLit3D,           CommonVertex::kShader3D};

// Rigid, four and eight bones, and the same with tangents.
ModelVertex ModelVertexOfKind(int kind, int coordinateSets) {
  // Kind 4 has tangents, and 4 % 3 = 1 is four bones. KindOf has to remain the inverse, or For
  // would return a declaration that CreateAll made for another layout.
  return {kind >= 3, static_cast<Skinning>(kind % 3), coordinateSets};
}

int KindOf(const ModelVertex& vertex) { return std::to_underlying(vertex.skinning) + (vertex.tangents ? 3 : 0); }

int CommonIndexOf(CommonVertex vertex) {
  // The first match wins where a vertex is listed twice: kLit3D stands at 7 and 10 and gives 7. A
  // vertex missing from the table would give 12, for which the at() in For throws.
  return static_cast<int>(std::ranges::find(kCommonVertices, vertex) - std::begin(kCommonVertices));
}

}  // namespace

VertexLayout LayoutOf(CommonVertex vertex) {
  switch (vertex) {
    case CommonVertex::kColored2D: return LayOut({kPixelPosition, Colors(1)});
    case CommonVertex::kTextured2D: return LayOut({kPixelPosition, Colors(1), Coordinates(1)});
    case CommonVertex::kBlendTextured2D: return LayOut({kPixelPosition, Colors(2), Coordinates(2)});
    case CommonVertex::kEightCoordinates2D: return LayOut({kPixelPosition, Colors(1), Coordinates(8)});
    case CommonVertex::kColored3D: return LayOut({kPosition, Colors(1)});
    case CommonVertex::kTextured3D: return LayOut({kPosition, Colors(1), Coordinates(1)});
    case CommonVertex::kLit3D: return LayOut({kPosition, kNormal, Colors(2), Coordinates(2)});
    // Its layout follows the switch, so that the function ends in a return.
    case CommonVertex::kShader3D: break;
  }
  return LayOut({kPosition, kSecondPosition, kNormal, Tangents(1), Binormals(1), Colors(2), Coordinates(2)});
}

VertexLayout LayoutOf(const ModelVertex& vertex) {
  // Each group is one element of four bone indices and one of four weights. Four bones, no
  // tangents and one coordinate set make 12 + 4 + 16 + 12 + 8 + 16 = 68 bytes.
  const int boneGroups = std::to_underlying(vertex.skinning);
  return LayOut({kPosition,
                 {D3DDECLUSAGE_BLENDINDICES, D3DDECLTYPE_UBYTE4, boneGroups},
                 {D3DDECLUSAGE_BLENDWEIGHT, D3DDECLTYPE_FLOAT4, boneGroups},
                 Tangents(vertex.tangents),
                 Binormals(vertex.tangents),
                 kNormal,
                 Colors(2),
                 {D3DDECLUSAGE_TEXCOORD, D3DDECLTYPE_FLOAT4, vertex.coordinateSets}});
}

IDirect3DVertexDeclaration9* VertexDeclarations::FindOrCreate(Declaration& declaration, const auto& vertex) {
  if (!declaration) {
    std::vector<D3DVERTEXELEMENT9> elements = LayoutOf(vertex).elements;
    // The device reads elements up to this marker, which LayoutOf leaves out.
    elements.push_back(D3DDECL_END());
    // After a refusal the slot is still null, so the next request for it tries again.
    device_->CreateVertexDeclaration(elements.data(), &declaration);
  }
  return declaration.Get();
}

void VertexDeclarations::CreateAll() {
  for (int kind = 0; kind < kModelKinds; ++kind) {
    // Zero sets count as a case too, which makes 6 * 9 = 54 declarations for models.
    for (int sets = 0; sets <= ModelVertex::kMaxCoordinateSets; ++sets) {
      FindOrCreate(models_[kind][sets], ModelVertexOfKind(kind, sets));
    }
  }
  for (int index = 0; index < kCommonCount; ++index) FindOrCreate(common_[index], kCommonVertices[index]);
}

int VertexDeclarations::CreatedCount() const {
  const auto made = [](const Declaration& declaration) { return declaration.Get() != nullptr; };
  int count = static_cast<int>(std::ranges::count_if(common_, made));
  for (const auto& kind : models_) count += static_cast<int>(std::ranges::count_if(kind, made));
  return count;
}

IDirect3DVertexDeclaration9* VertexDeclarations::For(CommonVertex vertex) {
  return FindOrCreate(common_.at(CommonIndexOf(vertex)), vertex);
}

IDirect3DVertexDeclaration9* VertexDeclarations::For(const ModelVertex& vertex) {
  // A number of sets outside 0 to 8 throws here instead of reaching a neighbouring slot.
  return FindOrCreate(models_.at(KindOf(vertex)).at(vertex.coordinateSets), vertex);
}

}  // namespace varur::d3d9
