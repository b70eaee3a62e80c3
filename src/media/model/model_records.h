// The records of a loaded model (ModelBaseRecord) and of its drawable instances (ModelRecord). Nothing in the library
// fills them from a file: whatever makes them must keep the invariants noted here, and the tests build them by hand.
//
// A base and each of its Models keep parallel arrays: frame, mesh, triangle list and texture i of a Model belong to
// frame, mesh, list and texture i of its base. A frame's meshes, and a mesh's triangle lists, are consecutive. Records
// refer to one another by index into those arrays, so that a record may be built and moved freely before it is used.
// Every array and owned block lies in tracked memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <source_location>
#include <utility>
#include <vector>

#include "media/base/handle.h"
#include "media/base/matrix.h"
#include "media/base/tracked.h"
#include "media/base/vector.h"
#include "media/graphics/draw_settings.h"
#include "media/graphics/graph_record.h"
#include "media/image/color.h"

class btCollisionShape;
class btCollisionConfiguration;
class btDispatcher;
class btBroadphaseInterface;
class btConstraintSolver;
class btDynamicsWorld;
class btOverlappingPairCallback;
class btTypedConstraint;

namespace varur {

inline constexpr int kModelVertexKinds = 54;
inline constexpr int kModelTexCoordSlots = 9;
inline constexpr int kMaxMeshTexCoordSets = 8;

// `kCount` empty tracked vectors, all tagged with the caller's line.
template <typename T, std::size_t kCount>
std::array<TrackedVector<T>, kCount> TrackedVectors(std::source_location place = std::source_location::current()) {
  return [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    return std::array<TrackedVector<T>, kCount>{((void)kIndex, TrackedVector<T>(TrackedAllocator<T>(place)))...};
  }(std::make_index_sequence<kCount>());
}

// Diffuse, ambient, specular and emissive, in that order: the factors by which a mesh's material colours are taken.
struct ColorScales {
  ColorF diffuse{1, 1, 1, 1};
  ColorF ambient{1, 1, 1, 1};
  ColorF specular{1, 1, 1, 1};
  ColorF emissive{1, 1, 1, 1};

  friend constexpr bool operator==(const ColorScales&, const ColorScales&) = default;
};

// What a Model, frame or mesh asks for itself.
struct OwnDrawParams {
  bool visible = true;
  bool colorScaleSet = false;  // whether `scales` apply at all
  ColorScales scales;
  float opacity = 1;
};

// What follows from the own values and those of everything above.
struct CombinedDrawParams {
  bool visible = true;
  bool colorScaleInUse = false;
  ColorScales scales;
  float opacity = 1;
};

enum class MaterialKind : int {
  kPlain = 0,
  kToon = 1,        // lit through gradation textures, hue kept at full brightness
  kToonShaded = 2,  // lit through gradation textures by the diffuse factor, with an optional sphere map
  // 3 to 8 are kinds without a meaning of their own here; they draw as the plain kind.
};

constexpr bool IsToon(MaterialKind kind) { return kind == MaterialKind::kToon || kind == MaterialKind::kToonShaded; }

enum class ModelVertexType : std::uint16_t {
  kRigid = 0,
  kFourBone = 1,
  kEightBone = 2,
  kFreeBone = 3,  // any number of influences, skinned on the processor
};

enum class ModelCullMode : std::uint8_t { kNone = 0, kBackFaces = 1, kFrontFaces = 2 };

// ---------------------------------------------------------------------------------------------------------------
// The base: what all instances share.

struct FrameNormal {
  VectorF normal;
  VectorF tangent;
  VectorF binormal;
};

// One shape of a frame: a run of the base's shape mesh entries.
struct ModelBaseShape {
  int firstShapeMesh = 0;
  int shapeMeshCount = 0;
};

struct ShapeVertex {
  int meshVertex = 0;
  VectorF positionOffset;
  VectorF normalOffset;  // kept for a loader; nothing here reads it
};

// The vertices that one shape moves in one mesh.
struct ModelShapeMesh {
  int mesh = 0;  // the base mesh that it moves
  TrackedVector<ShapeVertex> vertices{TrackedAllocator<ShapeVertex>()};
};

struct ModelBaseFrame {
  VectorF boxMin;  // in the frame's own space
  VectorF boxMax;
  bool noBox = false;  // never culled
  int firstMesh = 0;
  int meshCount = 0;
  int bonePointerCount = 0;
  TrackedVector<VectorF> positions{TrackedAllocator<VectorF>()};  // named by the meshes' vertices
  TrackedVector<FrameNormal> normals{TrackedAllocator<FrameNormal>()};
  TrackedVector<ModelBaseShape> shapes{TrackedAllocator<ModelBaseShape>()};
};

struct MeshVertex {
  int position = 0;                    // into the frame's positions
  int normal = 0;                      // into the frame's normals
  std::uint32_t diffuse = 0xFFFFFFFF;  // 0xAARRGGBB
  std::uint32_t specular = 0xFFFFFFFF;
  std::array<std::array<float, 2>, kMaxMeshTexCoordSets> texCoords{};
};

struct ModelBaseMesh {
  int frame = 0;
  int material = 0;
  bool useVertexDiffuse = false;
  bool useVertexSpecular = false;
  bool vertexAlpha = false;  // some vertex colour is not opaque
  int firstList = 0;
  int listCount = 0;
  ModelCullMode cull = ModelCullMode::kNone;
  bool shapeTarget = false;
  bool drawLater = false;  // semi-transparent meshes with it are drawn after all others
  int texCoordSets = 0;
  TrackedVector<MeshVertex> vertices{TrackedAllocator<MeshVertex>()};
};

struct ModelBaseMaterial {
  MaterialKind kind = MaterialKind::kPlain;
  int normalMapLayers = 0;
  int normalMapTexture = -1;
};

struct ModelBaseTexture {
  bool semiTransparent = false;
  int graph = -1;  // owned by the base
  bool imageMissing = false;
  bool replacement = false;
  int replacementGraph = -1;  // not owned: whoever sets it deletes it
  bool replacementSemiTransparent = false;
};

// The position part of one list vertex. Types 1 and 2 name their bones by slot in the list's bone table.
struct PositionRecord {
  VectorF position;
  VectorF normal;
  std::array<float, 8> weights{};
  std::array<std::uint8_t, 8> bones{};
};

// Of a free-bone vertex; a bone of -1 ends the vertex's influences. Bones name entries of the frame's bone table.
struct BoneInfluence {
  int bone = -1;
  float weight = 0;
};

struct ModelVertexBuffer;

struct ModelBaseTriangleList {
  int mesh = 0;
  ModelVertexType type = ModelVertexType::kRigid;
  int vertexCount = 0;
  int maxInfluences = 0;                                     // free-bone lists: influences per vertex in `influences`
  TrackedVector<int> bones{TrackedAllocator<int>()};         // entries of the frame's bone table
  TrackedVector<int> meshVertices{TrackedAllocator<int>()};  // one per list vertex
  TrackedVector<PositionRecord> positions{TrackedAllocator<PositionRecord>()};
  TrackedVector<BoneInfluence> influences{
      TrackedAllocator<BoneInfluence>()};  // free-bone lists: maxInfluences per vertex
  TrackedVector<std::uint16_t> indices{TrackedAllocator<std::uint16_t>()};
  TrackedVector<std::uint16_t> outlineIndices{TrackedAllocator<std::uint16_t>()};
  int packCount = 1;

  // Where the vertex buffers put the list; no buffer while they are not set up.
  ModelVertexBuffer* buffer = nullptr;
  int firstVertex = 0;
  int firstIndex = 0;
  int firstOutlineIndex = 0;

  // A back end's own copy of the list's vertices, made on first use and kept.
  TrackedVector<std::byte> processorVertices{TrackedAllocator<std::byte>()};
  TrackedVector<std::byte> outlineVertices{TrackedAllocator<std::byte>()};
};

// One device vertex buffer with its index buffer, holding whole triangle lists of one vertex kind.
struct ModelVertexBuffer : TrackedObject {
  int kind = 0;
  int vertexCount = 0;
  int indexCount = 0;
  int stride = 0;
  std::uint32_t fvf = 0;  // Direct3D 9's vertex format code; 0 for those drawn through a declaration
  std::unique_ptr<DeviceObject> vertices;
  std::unique_ptr<DeviceObject> indices;
};

struct ModelRecord;

struct ModelBaseRecord : HandleObject {
  ~ModelBaseRecord() override;

  TrackedVector<ModelRecord*> models{TrackedAllocator<ModelRecord*>()};  // made from this base, oldest first
  bool packDraw = false;
  int matricesPerInstance = 0;
  bool materialOrder = false;  // meshes draw in material order, without an opaque pass first
  int references = 1;          // the handle's own, and one per Model
  bool handleReleased = false;

  TrackedVector<ModelBaseFrame> frames{TrackedAllocator<ModelBaseFrame>()};
  TrackedVector<ModelBaseMaterial> materials{TrackedAllocator<ModelBaseMaterial>()};
  TrackedVector<ModelBaseTexture> textures{TrackedAllocator<ModelBaseTexture>()};
  TrackedVector<ModelBaseMesh> meshes{TrackedAllocator<ModelBaseMesh>()};
  int boneMatrixCount = 0;
  TrackedVector<ModelShapeMesh> shapeMeshes{TrackedAllocator<ModelShapeMesh>()};
  int rigidBodyCount = 0;
  int jointCount = 0;
  TrackedVector<ModelBaseTriangleList> lists{TrackedAllocator<ModelBaseTriangleList>()};

  bool vertexBuffersSetUp = false;
  std::array<TrackedVector<std::unique_ptr<ModelVertexBuffer>>, kModelVertexKinds> buffers =
      TrackedVectors<std::unique_ptr<ModelVertexBuffer>, kModelVertexKinds>();
  int setupArgument = 0;

 private:
  bool OnDelete() override;
};

// ---------------------------------------------------------------------------------------------------------------
// The instance: what may differ between Models of one base.

// Opaque blocks that the collision and reference builders would fill.
struct ModelReferenceList : TrackedObject {
  TrackedVector<std::byte> data{TrackedAllocator<std::byte>()};
};
struct ModelCollisionRecord : TrackedObject {
  TrackedVector<TrackedVector<std::byte>> chain{TrackedAllocator<TrackedVector<std::byte>>()};
};

struct ModelAnimTrack {
  int frame = -1;                                              // the frame it drives, or none
  TrackedVector<float> shapeRates{TrackedAllocator<float>()};  // indexed by the frame's shape number
};

struct ModelAnimInstance : TrackedObject {
  TrackedVector<ModelAnimTrack> tracks{TrackedAllocator<ModelAnimTrack>()};
};

struct ModelAnimAttachment {
  bool used = false;
  bool drivesNoShapes = false;
  std::unique_ptr<ModelAnimInstance> instance;
};

struct AttachmentState {
  bool active = false;
  float blendRate = 0;
  const ModelAnimTrack* track = nullptr;
};

enum class ShapeRateKind : int { kBlended = 0, kOwn = 1 };

struct ShapeState {
  ShapeRateKind rateKind = ShapeRateKind::kBlended;
  float rate = 0;
};

struct ModelFrame {
  int parent = -1;
  int firstChild = -1;
  int nextSibling = -1;
  bool matrixChanged = false;
  Matrix3x4TD localToWorld{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
  bool worldCacheValid = false;
  MatrixF worldCache = MatrixF::Identity();
  bool texCoordMatrixInUse = false;
  MatrixF texCoordMatrix = MatrixF::Identity();
  TrackedVector<int> bonePointers{TrackedAllocator<int>()};  // into the Model's bone matrices
  std::array<std::unique_ptr<ModelReferenceList>, 4> referenceLists;
  std::unique_ptr<ModelCollisionRecord> collision;
  TrackedVector<ShapeState> shapeStates{TrackedAllocator<ShapeState>()};  // one per shape of the base frame
  bool shapeChanged = false;
  bool drawChanged = true;
  OwnDrawParams own;
  CombinedDrawParams combined;
  bool cached = false;  // reset by every refresh of its draw parameters
};

struct ModelMesh {
  int material = 0;  // into the Model's materials
  bool drawChanged = true;
  OwnDrawParams own;
  CombinedDrawParams combined;
  bool semiTransparencyKnown = false;
  bool semiTransparent = false;
  TrackedVector<VectorF> shapeVertices{
      TrackedAllocator<VectorF>()};  // blended positions, one per mesh vertex of a shape target
  int blendMode = -1;                // -1 takes the material's
  int blendParam = -1;
  std::array<std::unique_ptr<ModelReferenceList>, 2> referenceLists;
  std::unique_ptr<ModelCollisionRecord> collision;
};

enum class LayerBlend : int { kAlpha = 0, kAdd = 1, kMultiply = 2, kMultiply2 = 3 };

struct ModelMaterial {
  ColorF diffuse{1, 1, 1, 1};
  ColorF ambient;
  ColorF specular;
  ColorF emissive;
  float power = 0;
  ColorF globalAmbient;
  int diffuseLayers = 0;
  std::array<int, 2> diffuseTextures{-1, -1};
  std::array<LayerBlend, 2> diffuseBlends{};
  int specularMapLayers = 0;
  int specularMapTexture = -1;
  int toonDiffuseTexture = -1;  // negative: a default gradation
  int toonSpecularTexture = -1;
  int sphereMapTexture = -1;  // negative: none
  int toonDiffuseBlend = 0;
  int toonSpecularBlend = 0;
  int sphereMapBlend = 0;     // 1 adds, 2 multiplies
  float outlineWidth = 0;     // world units
  float outlineMinWidth = 0;  // pixels on the screen
  ColorF outlineColor{0, 0, 0, 1};
  bool alphaTest = false;
  int alphaTestFunction = 0;
  int alphaTestReference = 0;
  int blendMode = 1;
  int blendParam = 255;
  std::array<int, 3> colorOffset{};
};

enum class TextureFilter : int { kPoint = 0, kLinear = 1, kAnisotropic = 2 };

struct ModelTexture {
  bool ownImage = false;
  int ownGraph = -1;  // owned by the Model
  bool ownSemiTransparent = false;
  bool sphereSkipsOwn = false;
  bool userGraph = false;
  int userGraphHandle = -1;
  bool userSemiTransparent = false;
  TextureAddress addressU = TextureAddress::kWrap;
  TextureAddress addressV = TextureAddress::kWrap;
  float scaleU = 1;
  float scaleV = 1;
  TextureFilter filter = TextureFilter::kLinear;
};

// A Model's own vertices for a list of a shape-target mesh.
struct ModelShapeVertexBuffer {
  std::unique_ptr<DeviceObject> vertices;
  TrackedVector<VectorF> positions{TrackedAllocator<VectorF>()};  // free-bone lists on a device that skins them itself
};

struct ModelTriangleList {
  TrackedVector<PositionRecord> positions{
      TrackedAllocator<PositionRecord>()};  // the shape-deformed copy of the base list's
  ModelShapeVertexBuffer shape;
};

struct ModelRigidBody {
  bool keep = false;                  // owned elsewhere: the release leaves it
  btCollisionShape* shape = nullptr;  // owned unless `keep`
  void* body = nullptr;               // the world's; torn down with it
  void* motionState = nullptr;
};

struct ModelJoint {
  bool keep = false;
  btTypedConstraint* constraint = nullptr;  // the world's
};

// A world and what it is built on, all owned.
struct ModelPhysicsWorld {
  btCollisionConfiguration* configuration = nullptr;
  btDispatcher* dispatcher = nullptr;
  btBroadphaseInterface* broadphase = nullptr;
  btConstraintSolver* solver = nullptr;
  btDynamicsWorld* world = nullptr;
  btOverlappingPairCallback* pairCallback = nullptr;
};

struct ModelRecord : HandleObject {
  ~ModelRecord() override;

  int baseHandle = kNoHandle;
  ModelBaseRecord* base = nullptr;
  bool modelChanged = true;  // every frame and mesh must be refreshed
  bool matricesSetUp = false;
  TrackedVector<ModelFrame> frames{TrackedAllocator<ModelFrame>()};
  TrackedVector<Matrix3x4TD> boneMatrices{TrackedAllocator<Matrix3x4TD>()};
  int packInstanceCount = 0;
  TrackedVector<Matrix3x4TF> packMatrices{
      TrackedAllocator<Matrix3x4TF>()};  // matricesPerInstance per instance: bones first, then one per frame
  bool shapeRefresh = false;
  bool shapeBlendingOff = false;
  TrackedVector<ModelRigidBody> rigidBodies{TrackedAllocator<ModelRigidBody>()};
  TrackedVector<ModelJoint> joints{TrackedAllocator<ModelJoint>()};
  TrackedVector<ModelTriangleList> lists{TrackedAllocator<ModelTriangleList>()};
  TrackedVector<ModelMesh> meshes{TrackedAllocator<ModelMesh>()};
  TrackedVector<ModelMaterial> materials{TrackedAllocator<ModelMaterial>()};
  TrackedVector<ModelTexture> textures{TrackedAllocator<ModelTexture>()};
  std::array<std::unique_ptr<ModelReferenceList>, 4> referenceLists;
  std::unique_ptr<ModelCollisionRecord> collision;
  int attachedAnimations = 0;
  TrackedVector<ModelAnimAttachment> attachments{TrackedAllocator<ModelAnimAttachment>()};
  TrackedVector<AttachmentState> attachmentStates{
      TrackedAllocator<AttachmentState>()};  // frame count rows of one entry per attachment slot
  bool animationFlag = false;
  OwnDrawParams own;
  bool multiplyAlpha = false;
  bool normalPassOff = false;
  bool outlineOffBuiltIn = false;
  bool outlineOffUser = false;
  bool zEnable = true;
  bool zWriteEnable = true;
  Comparison zFunction = Comparison::kLessEqual;
  int depthBias = 0;
  bool wireframe = false;
  int maxAnisotropy = 1;
  ModelPhysicsWorld physics;

  AttachmentState& StateOf(int frame, int slot) {
    return attachmentStates[static_cast<std::size_t>(frame) * attachments.size() + static_cast<std::size_t>(slot)];
  }

 private:
  bool OnDelete() override;
};

}  // namespace varur
