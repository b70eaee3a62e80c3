/*
 * Turns the lists of a base into device vertices for either back end. ModelVertexKindOf sorts a
 * list into a kind, and that kind then decides the stride, the FVF code and which parts are
 * written. ModelVertexSourceOf gathers one vertex from the mesh, its frame and the list, and
 * WriteModelVertex lays it out as bytes. The stride functions and the two writers describe the
 * same layouts separately, so a change to one needs the same change in the other, or vertices will
 * no longer lie a stride apart.
 */
#include "media/model/vertex_layouts.h"

#include <cstring>

namespace varur {
namespace {

// A cursor over the output. It copies bytes, so the target needs no alignment, and it checks no
// bounds: the caller must provide room for the whole vertex.
class VertexWriter {
 public:
  explicit VertexWriter(std::byte* out) : out_(out) {}

  void Floats(std::initializer_list<float> values) {
    for (const float value : values) Put(value);
  }
  void Vector(VectorF v) { Floats({v.x, v.y, v.z}); }
  void Color(std::uint32_t argb) { Put(argb); }
  void Bytes(std::span<const std::uint8_t> bytes) {
    std::memcpy(out_, bytes.data(), bytes.size());
    out_ += bytes.size();
  }
  // Four floats go out for each pair, which is why a set takes 16 bytes in the strides.
  void Set(std::array<float, 2> uv) { Floats({uv[0], uv[1], 1, 1}); }
  std::byte* End() const { return out_; }

 private:
  template <typename T>
  void Put(T value) {
    std::memcpy(out_, &value, sizeof value);
    out_ += sizeof value;
  }

  std::byte* out_;
};

// Direct3D 11 reads colours as red, green, blue, alpha in memory.
std::uint32_t SwapRedBlue(std::uint32_t argb) {
  // Alpha and green stay while the outer two trade places: 0xFF112233 becomes 0xFF332211, which a
  // little-endian machine stores as 11 22 33 FF.
  return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// Bone numbers come directly after the 12 bytes of position, and CopyPackedVertices in
// vertex_buffers.cpp relies on that offset when it moves them on for later copies.
void WriteDirect3D9(VertexWriter& out, ModelVertexKind kind, const ModelVertexSource& source) {
  const std::span<const std::uint8_t> bones{source.bones};
  out.Vector(source.position);
  switch (kind.group) {
    case VertexGroup::kRigid: break;
    case VertexGroup::kFourBone:
      out.Bytes(bones.first(4));
      out.Floats({source.weights[0], source.weights[1], source.weights[2], source.weights[3]});
      break;
    case VertexGroup::kEightBone:
      out.Bytes(bones.first(8));
      for (const float weight : source.weights) out.Floats({weight});
      break;
  }
  if (kind.bump) {
    out.Vector(source.normal.tangent);
    out.Vector(source.normal.binormal);
  }
  out.Vector(source.normal.normal);
  out.Color(source.diffuse);
  out.Color(source.specular);
  // A mesh with one set gives it as the second one too.
  for (int set = 0; set < kind.slot; ++set) {
    const std::size_t from = source.sets.size() == 1 ? 0 : static_cast<std::size_t>(set);
    out.Set(from < source.sets.size() ? source.sets[from] : std::array<float, 2>{});
  }
}

// Moves the cursor on by the vertex; the parts that the kind lacks are left out, not filled with zeros.
void WriteModelVertexD3D11(VertexWriter& out, ModelVertexKind kind, const ModelVertexSource& source) {
  const std::span<const std::uint8_t> bones{source.bones};
  out.Vector(source.position);
  out.Vector(source.normal.normal);
  out.Color(SwapRedBlue(source.diffuse));
  out.Color(SwapRedBlue(source.specular));
  const std::array<float, 2> none{};
  // Both sets are written whatever the mesh has: without any they start with zeros, and a single
  // one is repeated.
  const std::array<float, 2> first = source.sets.empty() ? none : source.sets[0];
  out.Set(first);
  out.Set(source.sets.size() >= 2 ? source.sets[1] : first);
  if (kind.bump) {
    out.Vector(source.normal.tangent);
    out.Vector(source.normal.binormal);
  }
  if (kind.group != VertexGroup::kRigid) {
    out.Bytes(bones.first(4));
    out.Floats({source.weights[0], source.weights[1], source.weights[2], source.weights[3]});
  }
  // The second four bones follow the first four with their weights, so an eight-bone vertex begins
  // exactly like a four-bone one.
  if (kind.group == VertexGroup::kEightBone) {
    out.Bytes(bones.subspan(4, 4));
    out.Floats({source.weights[4], source.weights[5], source.weights[6], source.weights[7]});
  }
}

}  // namespace

std::optional<ModelVertexKind> ModelVertexKindOf(ModelLayout layout, const ModelBaseRecord& base,
                                                 const ModelBaseTriangleList& list) {
  ModelVertexKind kind;
  switch (list.type) {
    // A packed rigid list needs a bone number in each vertex to tell the copies' matrices apart,
    // so it borrows the four-bone layout.
    case ModelVertexType::kRigid: kind.group = base.packDraw ? VertexGroup::kFourBone : VertexGroup::kRigid; break;
    case ModelVertexType::kFourBone: kind.group = VertexGroup::kFourBone; break;
    case ModelVertexType::kEightBone: kind.group = VertexGroup::kEightBone; break;
    case ModelVertexType::kFreeBone:
      if (layout == ModelLayout::kDirect3D9) return std::nullopt;
      // Stored without bone data, just as ModelVertexSourceOf leaves the bones and weights of such
      // a list at zero.
      kind.group = VertexGroup::kRigid;
      break;
    default: return std::nullopt;
  }
  const ModelBaseMesh& mesh = base.meshes[static_cast<std::size_t>(list.mesh)];
  kind.bump = base.materials[static_cast<std::size_t>(mesh.material)].normalMapLayers > 0;
  if (layout == ModelLayout::kDirect3D11) {
    kind.slot = 2;
  } else {
    kind.slot = mesh.texCoordSets == 1 ? 2 : mesh.texCoordSets;
    // A slot this large would run into the index range of the next kind in ModelVertexKind::Index.
    if (kind.slot >= kModelTexCoordSlots) return std::nullopt;
  }
  return kind;
}

int GetModelVertexStrideD3D11(bool bump, VertexGroup group) {
  // Position and normal take 24 bytes, two colours 8 and two sets 32, which makes 64. Tangent and
  // binormal add 24, and each group of four bones adds 4 bytes of numbers and 16 of weights.
  int stride = bump ? 88 : 64;
  if (group == VertexGroup::kFourBone) stride += 20;
  if (group == VertexGroup::kEightBone) stride += 40;
  return stride;
}

int ModelVertexStride(ModelLayout layout, ModelVertexKind kind) {
  if (layout == ModelLayout::kDirect3D11) return GetModelVertexStrideD3D11(kind.bump, kind.group);
  // Rows follow the vertex group and columns the bump flag, without texture sets. A four-bone bump
  // vertex with two sets takes 76 + 32 = 108 bytes.
  static constexpr int kBase[3][2] = {{32, 56}, {52, 76}, {72, 96}};
  return kBase[static_cast<int>(kind.group)][kind.bump ? 1 : 0] + 16 * kind.slot;
}

std::uint32_t ModelVertexFvf(ModelLayout layout, ModelVertexKind kind) {
  if (layout != ModelLayout::kDirect3D9 || kind.group != VertexGroup::kRigid || kind.bump) return 0;
  // The low bits stand for position, normal, diffuse and specular, and the set count starts at bit
  // 8. Each set then has two bits from bit 16 on, where 2 means four floats. Two sets give
  // 0xA02D2.
  std::uint32_t fvf = 0xD2u | static_cast<std::uint32_t>(kind.slot) << 8;
  for (int set = 0; set < kind.slot; ++set) fvf |= 2u << (16 + 2 * set);
  return fvf;
}

std::byte* WriteModelVertex(ModelLayout layout, ModelVertexKind kind, const ModelVertexSource& source, std::byte* out) {
  VertexWriter writer(out);
  if (layout == ModelLayout::kDirect3D9)
    WriteDirect3D9(writer, kind, source);
  else
    WriteModelVertexD3D11(writer, kind, source);
  return writer.End();
}

ModelVertexSource ModelVertexSourceOf(const ModelBaseRecord& base, const ModelBaseTriangleList& list, int vertex,
                                      int copy, VectorF position) {
  const ModelBaseMesh& mesh = base.meshes[static_cast<std::size_t>(list.mesh)];
  const ModelBaseFrame& frame = base.frames[static_cast<std::size_t>(mesh.frame)];
  const MeshVertex& meshVertex =
      mesh.vertices[static_cast<std::size_t>(list.meshVertices[static_cast<std::size_t>(vertex)])];
  const PositionRecord& record = list.positions[static_cast<std::size_t>(vertex)];

  ModelVertexSource source;
  source.position = position;
  source.normal = frame.normals[static_cast<std::size_t>(meshVertex.normal)];
  source.diffuse = meshVertex.diffuse;
  source.specular = meshVertex.specular;
  // This is a view into the mesh's own vertex, so the source must not outlive the base's data.
  source.sets = std::span(meshVertex.texCoords).first(static_cast<std::size_t>(mesh.texCoordSets));
  // Each matrix takes three shader registers, and a packed copy uses the matrices after those of the copies before.
  if (list.type == ModelVertexType::kRigid) {
    // The number has to fit a byte, so copy 85, at register 255, is the last that can be told
    // apart.
    source.bones[0] = static_cast<std::uint8_t>(3 * copy);
    source.weights[0] = 1;
  } else if (list.type != ModelVertexType::kFreeBone) {
    const int offset = copy * static_cast<int>(list.bones.size());
    // For copy 2 of a list with 10 bones, bone 4 becomes 3 * (4 + 20) = 72.
    for (std::size_t i = 0; i < 8; ++i) source.bones[i] = static_cast<std::uint8_t>(3 * (record.bones[i] + offset));
    source.weights = record.weights;
  }
  return source;
}

}  // namespace varur
