/*
 * Builds and combines the matrices that matrix.h declares. Products, transposes, inverses and
 * conversions are made by Generate, which asks a small function for each element, while the
 * camera, projection and viewport matrices are written out from their formulas. The two
 * projections share one piece of state, the screen size, which SetMatrixScreenSize stores and
 * AspectOrDefault reads without a lock.
 */
#include "media/base/matrix.h"

#include <cmath>
#include <iterator>
#include <type_traits>

#include "media/base/numeric.h"

namespace varur {
namespace {

// Planes closer than this, or a field of view narrower than about this, make no projection.
constexpr double kLeastExtent = 1e-4;

Size screenSize;

// Only a negative aspect asks for the default; any other value, even one that is not a number, stands.
double AspectOrDefault(double aspect) {
  if (aspect < 0) {
    // Until both sides are known the ratio is 0.75, which also avoids dividing by a zero width.
    // The cast keeps the division out of integers.
    return screenSize.width == 0 || screenSize.height == 0 ? 0.75
                                                           : static_cast<double>(screenSize.height) / screenSize.width;
  }
  return aspect;
}

// A matrix whose elements are element(row, column).
template <typename Result>
Result Generate(auto element) {
  Result result;
  using Element = std::remove_all_extents_t<decltype(result.m)>;
  // The row count comes from the result's own array, so one loop fills both 4 x 4 and 3 x 4
  // matrices.
  for (int row = 0; row < std::ssize(result.m); ++row) {
    for (int column = 0; column < 4; ++column) result.m[row][column] = static_cast<Element>(element(row, column));
  }
  return result;
}

template <typename Result>
Result Converted(const auto& matrix) {
  return Generate<Result>([&](int row, int column) { return matrix.m[row][column]; });
}

// The signed determinant of what is left without the given row and column, taken as the triple
// product of the three remaining rows. Each comparison adds 1 from the struck index on: striking 1
// leaves 0, 2 and 3.
template <typename T>
T Cofactor(const Matrix<T>& matrix, int row, int column) {
  const auto remainingRow = [&](int index) {
    const T* const values = matrix.m[index + (index >= row)];
    return Vector3<T>{values[0 + (column <= 0)], values[1 + (column <= 1)], values[2 + (column <= 2)]};
  };
  const T minor = Dot(remainingRow(0), Cross(remainingRow(1), remainingRow(2)));
  return (row + column) % 2 == 0 ? minor : -minor;
}

}  // namespace

template <typename T>
Matrix<T> operator*(const Matrix<T>& a, const Matrix<T>& b) {
  return Generate<Matrix<T>>([&](int i, int j) {
    return a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  });
}

template <typename T>
Matrix<T> TransposeMatrix(const Matrix<T>& matrix) {
  return Generate<Matrix<T>>([&](int row, int column) { return matrix.m[column][row]; });
}

template <typename T>
std::optional<Matrix<T>> InvertMatrix(const Matrix<T>& matrix) {
  T determinant = 0;
  for (int column = 0; column < 4; ++column) determinant += matrix.m[0][column] * Cofactor(matrix, 0, column);
  // The limit is absolute, so small scales fail too: a uniform scale of 0.004 has the determinant
  // 6.4e-8.
  if (std::abs(determinant) < static_cast<T>(1e-7)) return std::nullopt;
  // Row and column are swapped on purpose, since the inverse is the transposed cofactors over the
  // determinant.
  return Generate<Matrix<T>>([&](int row, int column) { return Cofactor(matrix, column, row) / determinant; });
}

template <typename T>
Vector3<T> TransformDirection(Vector3<T> direction, const Matrix<T>& matrix) {
  const auto column = [&](int j) { return Dot(direction, {matrix.m[0][j], matrix.m[1][j], matrix.m[2][j]}); };
  return {column(0), column(1), column(2)};
}

template <typename T>
Vector3<T> TransformPoint(Vector3<T> point, const Matrix<T>& matrix) {
  // The point's fourth component counts as 1 and the matrix's fourth column is ignored, so there
  // is no perspective divide.
  return TransformDirection(point, matrix) + Vector3<T>{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
}

template <typename T>
Vector4<T> TransformVector4(Vector4<T> v, const Matrix<T>& matrix) {
  const auto& m = matrix.m;
  const auto column = [&](int j) { return v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + v.w * m[3][j]; };
  return {column(0), column(1), column(2), column(3)};
}

MatrixF MatrixDToF(const MatrixD& matrix) { return Converted<MatrixF>(matrix); }
MatrixD MatrixFToD(const MatrixF& matrix) { return Converted<MatrixD>(matrix); }
Matrix3x4TF Matrix3x4TDToF(const Matrix3x4TD& matrix) { return Converted<Matrix3x4TF>(matrix); }

template <typename T>
MatrixF Matrix3x4TToMatrixF(const Matrix3x4T<T>& matrix) {
  // The fourth column, which the 3 x 4 form does not hold, is filled in as 0, 0, 0, 1.
  return Generate<MatrixF>([&](int row, int column) { return column < 3 ? matrix.m[column][row] : T(row == 3); });
}

template <typename T>
Matrix3x4T<T> MatrixToMatrix3x4T(const Matrix<T>& matrix) {
  // Transposing first turns columns into rows; the conversion then reads three of them and drops
  // the source's fourth column.
  return Converted<Matrix3x4T<T>>(TransposeMatrix(matrix));
}

// `up` must not be parallel to the view direction, or the cross products vanish. The last row
// moves the eye to the origin: with the eye at (0, 0, -5), looking at the origin, its z becomes -5
// + 5 = 0.
MatrixD LookAtMatrixD(VectorD eye, VectorD target, VectorD up) {
  const VectorD forward = target - eye;
  const VectorD right = Cross(up, forward);
  const VectorD x = NormalizeVectorD(right);
  const VectorD y = NormalizeVectorD(Cross(forward, right));
  const VectorD z = NormalizeVectorD(forward);
  return {{{x.x, y.x, z.x, 0}, {x.y, y.y, z.y, 0}, {x.z, y.z, z.z, 0}, {-Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1}}};
}

std::optional<MatrixD> PerspectiveFovMatrixD(double fovRadians, double nearZ, double farZ, double aspect) {
  const auto [sin, cos] = SinCosDouble(fovRadians / 2);
  const double depth = farZ - nearZ;
  if (std::abs(depth) < kLeastExtent || std::abs(sin) < kLeastExtent) return std::nullopt;
  // After the divide by w, which is the view-space z, near lands on 0 and far on 1. With planes 1
  // and 101 the depth terms are 1.01 and -1.01, so z = 101 gives (102.01 - 1.01) / 101 = 1.
  return MatrixD{{{AspectOrDefault(aspect) * cos / sin, 0, 0, 0},
                  {0, cos / sin, 0, 0},
                  {0, 0, farZ / depth, 1},
                  {0, 0, -nearZ * farZ / depth, 0}}};
}

std::optional<MatrixD> OrthoMatrixD(double height, double nearZ, double farZ, double aspect) {
  if (std::abs(nearZ - farZ) < kLeastExtent) return std::nullopt;
  // The visible width is height / aspect: 480 / 0.75 = 640.
  return MatrixD{{{2 / (height / AspectOrDefault(aspect)), 0, 0, 0},
                  {0, 2 / height, 0, 0},
                  {0, 0, 1 / (farZ - nearZ), 0},
                  {0, 0, nearZ / (nearZ - farZ), 1}}};
}

// Affects only projections made afterwards.
void SetMatrixScreenSize(Size size) { screenSize = size; }

MatrixD ViewportMatrixD(double centerX, double centerY, double width, double height) {
  // Negating y turns clip space's upward axis downward: for 640 x 480 centred on (320, 240), clip
  // (-1, 1) lands on (0, 0).
  return {{{width * 0.5, 0, 0, 0}, {0, height * -0.5, 0, 0}, {0, 0, 1, 0}, {centerX, centerY, 0, 1}}};
}

// The template bodies are visible only here, so a further element type needs its own lines below
// or its callers will not link.
template MatrixF operator*(const MatrixF&, const MatrixF&);
template MatrixD operator*(const MatrixD&, const MatrixD&);
template MatrixF TransposeMatrix(const MatrixF&);
template MatrixD TransposeMatrix(const MatrixD&);
template std::optional<MatrixF> InvertMatrix(const MatrixF&);
template std::optional<MatrixD> InvertMatrix(const MatrixD&);
template VectorF TransformDirection(VectorF, const MatrixF&);
template VectorD TransformDirection(VectorD, const MatrixD&);
template VectorF TransformPoint(VectorF, const MatrixF&);
template VectorD TransformPoint(VectorD, const MatrixD&);
template Vector4F TransformVector4(Vector4F, const MatrixF&);
template Vector4D TransformVector4(Vector4D, const MatrixD&);
template MatrixF Matrix3x4TToMatrixF(const Matrix3x4TF&);
template MatrixF Matrix3x4TToMatrixF(const Matrix3x4TD&);
template Matrix3x4TF MatrixToMatrix3x4T(const MatrixF&);
template Matrix3x4TD MatrixToMatrix3x4T(const MatrixD&);

}  // namespace varur
