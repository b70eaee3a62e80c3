// 4 x 4 matrices for row vectors: a point is p * M, the translation is the fourth row, and A * B applies A first.
// Coordinates are left-handed and projections map depth to 0...1.
#pragma once

#include <optional>

#include "media/base/geometry.h"
#include "media/base/vector.h"

namespace varur {

template <typename T>
struct Matrix {
  T m[4][4] = {};  // [row][column]

  static constexpr Matrix Identity() { return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}; }
  friend constexpr bool operator==(const Matrix&, const Matrix&) = default;
};

// The first three columns of a Matrix as rows, the form that shader constants take.
template <typename T>
struct Matrix3x4T {
  T m[3][4] = {};

  friend constexpr bool operator==(const Matrix3x4T&, const Matrix3x4T&) = default;
};

using MatrixF = Matrix<float>;
using MatrixD = Matrix<double>;
using Matrix3x4TF = Matrix3x4T<float>;
using Matrix3x4TD = Matrix3x4T<double>;

// The templates exist for float and double.
template <typename T>
Matrix<T> operator*(const Matrix<T>& a, const Matrix<T>& b);
template <typename T>
Matrix<T> TransposeMatrix(const Matrix<T>& matrix);
// Nothing when the determinant is within 1e-7 of zero.
template <typename T>
std::optional<Matrix<T>> InvertMatrix(const Matrix<T>& matrix);

template <typename T>
Vector4<T> TransformVector4(Vector4<T> v, const Matrix<T>& matrix);
template <typename T>
Vector3<T> TransformPoint(Vector3<T> point, const Matrix<T>& matrix);
// Without the translation.
template <typename T>
Vector3<T> TransformDirection(Vector3<T> direction, const Matrix<T>& matrix);

MatrixF MatrixDToF(const MatrixD& matrix);
MatrixD MatrixFToD(const MatrixF& matrix);
Matrix3x4TF Matrix3x4TDToF(const Matrix3x4TD& matrix);
template <typename T>
MatrixF Matrix3x4TToMatrixF(const Matrix3x4T<T>& matrix);
template <typename T>
Matrix3x4T<T> MatrixToMatrix3x4T(const Matrix<T>& matrix);

MatrixD LookAtMatrixD(VectorD eye, VectorD target, VectorD up);

// The aspect is height over width; a negative one stands for the screen's, or for 0.75 until that is set.
// Nothing when the two planes meet or the field of view is zero.
std::optional<MatrixD> PerspectiveFovMatrixD(double fovRadians, double nearZ, double farZ, double aspect = -1);
std::optional<MatrixD> OrthoMatrixD(double height, double nearZ, double farZ, double aspect = -1);
void SetMatrixScreenSize(Size size);

// (centerX, centerY) is where the middle of clip space lands.
MatrixD ViewportMatrixD(double centerX, double centerY, double width, double height);

}  // namespace varur
