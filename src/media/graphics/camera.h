// The matrices of 3D drawing, and the device's switch between those and the pixel coordinates of 2D drawing.
#pragma once

#include <span>

#include "media/base/geometry.h"
#include "media/base/matrix.h"
#include "media/base/vector.h"

namespace varur {

struct Projection;

void SetWorldMatrixD(const MatrixD& matrix);
void SetWorldMatrixF(const MatrixF& matrix);
void SetViewMatrixD(const MatrixD& matrix);
void SetViewMatrixF(const MatrixF& matrix);
void SetViewportMatrixD(const MatrixD& matrix);

void SetCameraLookAtD(VectorD position, VectorD target, VectorD up);
void SetCameraLookAtF(VectorF position, VectorF target, VectorF up);
void SetCameraViewportCentreD(double x, double y);

// Stores the parameters, and builds the projection from them for the shape of the draw target.
void SetProjection(const Projection& parameters);
void SetProjectionMatrixDirect(const MatrixD& matrix);
// Leaves the parameters as they are.
void ApplyProjectionMatrixD(const MatrixD& matrix);

// A camera before the middle of the target, from where the plane z = 0 appears pixel for unit.
void ResetCameraForTarget(Size target);

// On the screen z runs from 0 at the near plane to 1 at the far one. (-1, -1, -1) when there is no way back.
VectorD ProjectWorldToScreenD(VectorD position);
VectorD UnprojectScreenToWorldD(VectorD position);

// True when all eight corners lie beyond one and the same side of what the camera sees.
bool IsBoxOutsideCameraView(std::span<const VectorF, 8> corners);

// Both hand over only what the device does not hold yet.
void Set2DTransform();
void ApplyPending3DTransforms(bool skipWorld = false);

// For one draw: these go to the device without replacing the stored matrices.
void ApplyWorldMatrixToDevice(const MatrixF& matrix);
void SetTextureCoordMatrix(bool enabled, const MatrixF& matrix, int sampler);

// For the back ends: the 2D projection, or the 3D one and the camera's viewport, mapped into the clip rectangle.
MatrixF DeviceProjection();

}  // namespace varur
