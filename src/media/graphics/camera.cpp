/*
 * Keeps the world, view, projection and viewport matrices, passes them to the back end, and
 * converts points between world and screen. Each setter stores its matrix in double and single
 * precision, which flushes queued draws and drops the values derived from the old matrices; those
 * are worked out again on demand. Flags in the shared DrawState record what the device has yet to
 * receive, so drawing can switch between 2D and 3D and send only what is due. Without a back end,
 * matrices are still stored and points can still be converted.
 */
#include "media/graphics/camera.h"

#include <algorithm>
#include <array>
#include <optional>

#include "media/graphics/backend.h"

namespace varur {
namespace {

constexpr DrawState& state = GetDrawState();
constexpr Transforms& transforms = state.transforms;

// What follows from the matrices, worked out when first asked for.
struct Derived {
  MatrixD worldToScreen;
  // Empty if the combined matrix has no inverse.
  std::optional<MatrixD> screenToWorld;
  std::optional<std::array<Vector4D, 6>> frustum;  // planes, positive inside
  Rect frustumClip;
};

std::optional<Derived> derived;

Derived& GetDerived() {
  if (!derived) {
    // Points are row vectors, so the leftmost matrix acts first: world, view, projection, then
    // viewport.
    const MatrixD matrix =
        transforms.world.exact * (transforms.view.exact * transforms.projection.exact * transforms.viewport.exact);
    derived = {matrix, InvertMatrix(matrix)};
  }
  return *derived;
}

// The flush must come first, since queued vertices do not carry the matrices they were meant for.
// Matrices have to be changed through here, or derived would go on answering for the old ones.
void Store(Transform& transform, const MatrixD& matrix) {
  FlushDrawBatch();
  transform = {matrix, MatrixDToF(matrix)};
  derived.reset();
}

// The division by w gives perspective. A point must not have a w of 0, as one level with a
// perspective camera's eye does.
VectorD Project(VectorD point, const MatrixD& matrix) {
  const Vector4D result = TransformVector4(Vector4D{point.x, point.y, point.z, 1}, matrix);
  return VectorD{result.x, result.y, result.z} / result.w;
}

double Distance(const Vector4D& plane, VectorD point) {
  return Dot(VectorD{plane.x, plane.y, plane.z}, point) + plane.w;
}

std::array<Vector4D, 6> BuildFrustum(const Rect& clip) {
  // Planes of zeros put each point at distance 0, which is not negative, so with an empty clip no
  // box counts as outside.
  if (clip.Empty()) return {};
  // The bits of a corner's index stand for right, bottom and far.
  std::array<VectorD, 8> corners;
  VectorD middle;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    // Corner 5 has bits 1 and 4 set: right, top and far. Depth on the screen runs from 0 at the
    // near plane to 1 at the far one.
    corners[i] = UnprojectScreenToWorldD({static_cast<double>(i & 1 ? clip.right : clip.left),
                                          static_cast<double>(i & 2 ? clip.bottom : clip.top), i & 4 ? 1.0 : 0.0});
    middle = middle + corners[i] / 8.0;
  }

  // Three corners of each face, in the order left, right, top, bottom, near, far. The left face
  // takes 0, 2 and 4, whose lowest bit is clear.
  constexpr std::array<std::array<int, 3>, 6> kFaces{
      {{0, 2, 4}, {1, 3, 5}, {0, 1, 4}, {2, 3, 6}, {0, 1, 2}, {4, 5, 6}}};
  std::array<Vector4D, 6> planes;
  std::ranges::transform(kFaces, planes.begin(), [&](const std::array<int, 3>& face) {
    const VectorD origin = corners[face[0]];
    const VectorD normal = Cross(corners[face[1]] - origin, corners[face[2]] - origin);
    // Which way the cross product points depends on the matrices, so the normal is turned towards
    // the middle of the volume to keep the inside positive.
    return PlaneFromPointNormalD(origin, Dot(normal, middle - origin) < 0 ? normal * -1.0 : normal);
  });
  return planes;
}

void SendProjection() {
  // Changed before the call because DeviceProjection chooses its matrices by this flag.
  transforms.in2D = false;
  transforms.projectionApplied = true;
  state.backend->ApplyProjectionMatrix();
}

void SendWorld() {
  transforms.worldApplied = true;
  state.backend->SetWorldMatrix(transforms.world.single);
}

void SendView() {
  transforms.viewApplied = true;
  state.backend->SetViewMatrix(transforms.view.single);
}

VectorD ToDouble(VectorF v) { return {v.x, v.y, v.z}; }

}  // namespace

void SetWorldMatrixD(const MatrixD& matrix) {
  Store(transforms.world, matrix);
  if (state.backend) SendWorld();
}

void SetViewMatrixD(const MatrixD& matrix) {
  Store(transforms.view, matrix);
  if (state.backend) SendView();
}

void SetViewportMatrixD(const MatrixD& matrix) {
  Store(transforms.viewport, matrix);
  // The viewport reaches the device as part of the projection. The 2D flag stays as it is, so this
  // does not end 2D drawing.
  if (state.backend) state.backend->ApplyProjectionMatrix();
}

void ApplyProjectionMatrixD(const MatrixD& matrix) {
  Store(transforms.projection, matrix);
  if (state.backend) SendProjection();
}

void SetWorldMatrixF(const MatrixF& matrix) { SetWorldMatrixD(MatrixFToD(matrix)); }
void SetViewMatrixF(const MatrixF& matrix) { SetViewMatrixD(MatrixFToD(matrix)); }

void SetCameraLookAtD(VectorD position, VectorD target, VectorD up) {
  const VectorD direction = target - position;
  // The two cross products make up perpendicular to the view: looking along (0, 0, 1), an up of
  // (0, 1, 1) becomes (0, 1, 0). It must not be parallel to the direction, which would leave a
  // zero vector.
  SetViewMatrixD(LookAtMatrixD(position, target, NormalizeVectorD(Cross(Cross(direction, up), direction))));
}

void SetCameraLookAtF(VectorF position, VectorF target, VectorF up) {
  SetCameraLookAtD(ToDouble(position), ToDouble(target), ToDouble(up));
}

void SetCameraViewportCentreD(double x, double y) {
  SetViewportMatrixD(ViewportMatrixD(x, y, state.targetSize.width, state.targetSize.height));
}

void SetProjection(const Projection& parameters) {
  Projection& p = transforms.parameters = parameters;
  // Height over width, so 640 by 480 gives 0.75 before aspectScale. A width of 0 counts as 1 to
  // avoid dividing by zero.
  const double aspect =
      static_cast<double>(state.targetSize.height) / std::max(state.targetSize.width, 1) * p.aspectScale;
  if (p.mode == ProjectionMode::kPerspective) {
    // If no matrix can be made from these values, the one that came with the parameters is used.
    p.matrix = PerspectiveFovMatrixD(p.fieldOfView, p.nearZ, p.farZ, aspect).value_or(p.matrix);
  } else if (p.mode == ProjectionMode::kOrthographic) {
    p.matrix = OrthoMatrixD(p.orthographicSize, p.nearZ, p.farZ, aspect).value_or(p.matrix);
  }
  ApplyProjectionMatrixD(p.matrix);
}

void SetProjectionMatrixDirect(const MatrixD& matrix) {
  // A copy, so that the other parameters survive the change to a given matrix.
  Projection parameters = transforms.parameters;
  parameters.mode = ProjectionMode::kMatrix;
  parameters.matrix = matrix;
  SetProjection(parameters);
}

void ResetCameraForTarget(Size target) {
  constexpr double kTan30Degrees = 0.57735026;
  constexpr double kDepthBehindTarget = 20000;
  const int halfHeight = target.height / 2;  // Whole pixels here, unlike the centre below.
  // From here a view 60 degrees high just spans the target at z = 0. A height of 480 gives 240 /
  // 0.57735026, about 415.7, with the near plane at about 41.6 and the far one at about 20415.7.
  const double distance = halfHeight / kTan30Degrees;
  const double x = target.width / 2.0;
  const double y = target.height / 2.0;
  SetWorldMatrixD(MatrixD::Identity());
  // This and SetProjection read state.targetSize, not the argument, so it must already hold the
  // new size.
  SetCameraViewportCentreD(x, y);
  SetCameraLookAtD({x, y, -distance}, {x, y, -distance + 1}, {0, 1, 0});
  // Only the orthographic size is carried over; mode, field of view and the rest return to their
  // defaults.
  SetProjection({.orthographicSize = transforms.parameters.orthographicSize,
                 .nearZ = distance * 0.1,
                 .farZ = distance + kDepthBehindTarget});
}

VectorD ProjectWorldToScreenD(VectorD position) { return Project(position, GetDerived().worldToScreen); }

VectorD UnprojectScreenToWorldD(VectorD position) {
  const std::optional<MatrixD>& inverse = GetDerived().screenToWorld;
  return inverse ? Project(position, *inverse) : VectorD{-1, -1, -1};
}

bool IsBoxOutsideCameraView(std::span<const VectorF, 8> corners) {
  Derived& view = GetDerived();
  // A new matrix discards the frustum along with derived, but a new clip does not, so the clip is
  // compared here.
  if (!view.frustum || view.frustumClip != state.clip) {
    view.frustum = BuildFrustum(state.clip);
    view.frustumClip = state.clip;
  }
  // Outside means that all eight corners lie behind the same plane. A box beyond an edge of the
  // view can straddle two planes and still give false, so false does not prove it visible.
  return std::ranges::any_of(*view.frustum, [&](const Vector4D& plane) {
    return std::ranges::all_of(corners, [&](VectorF corner) { return Distance(plane, ToDouble(corner)) < 0; });
  });
}

void Set2DTransform() {
  if (!state.backend || transforms.in2D) return;
  FlushDrawBatch();
  transforms.in2D = true;
  // Entering 2D replaces the device's projection, so the next 3D draw must send its own again.
  // World and view keep their flags.
  transforms.applied3D = transforms.projectionApplied = false;
  state.backend->ApplyProjectionMatrix();
}

void ApplyPending3DTransforms(bool skipWorld) {
  if (!state.backend || transforms.applied3D) return;
  if (!transforms.worldApplied && !skipWorld) SendWorld();
  if (!transforms.viewApplied) SendView();
  if (!transforms.projectionApplied || transforms.in2D) {
    FlushDrawBatch();
    SendProjection();
  }
  if (!transforms.textureCoordApplied) {
    transforms.textureCoordApplied = true;
    state.backend->SetTextureCoordMatrix(transforms.useTextureCoord, transforms.textureCoord, 0);
  }
  // If the world matrix was skipped while still due, this stays false and a later call sends it.
  transforms.applied3D = transforms.worldApplied;
}

void ApplyWorldMatrixToDevice(const MatrixF& matrix) {
  if (state.backend) state.backend->SetWorldMatrix(matrix);
  // The matrix is not stored, so the flags are cleared to have ApplyPending3DTransforms put the
  // stored world matrix back.
  transforms.worldApplied = transforms.applied3D = false;
}

void SetTextureCoordMatrix(bool enabled, const MatrixF& matrix, int sampler) {
  if (state.backend) state.backend->SetTextureCoordMatrix(enabled, matrix, sampler);
  // As with the world matrix, this one lasts only until the pending transforms are next applied.
  transforms.textureCoordApplied = transforms.applied3D = false;
}

MatrixF DeviceProjection() {
  const MatrixF toPixels =
      transforms.in2D ? transforms.projection2D : transforms.projection.single * transforms.viewport.single;
  return toPixels * transforms.drawAreaInverse.single;
}

}  // namespace varur
