// Three-component vectors and planes.
#pragma once

namespace varur {

template <typename T>
struct Vector3 {
  T x = 0;
  T y = 0;
  T z = 0;

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 v, T scale) { return {v.x * scale, v.y * scale, v.z * scale}; }
  friend constexpr Vector3 operator/(Vector3 v, T scale) { return {v.x / scale, v.y / scale, v.z / scale}; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
};

template <typename T>
struct Vector4 {
  T x = 0;
  T y = 0;
  T z = 0;
  T w = 0;

  friend constexpr bool operator==(Vector4, Vector4) = default;
};

using VectorF = Vector3<float>;
using VectorD = Vector3<double>;
using Vector4F = Vector4<float>;
using Vector4D = Vector4<double>;

template <typename T>
constexpr T Dot(Vector3<T> a, Vector3<T> b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
constexpr Vector3<T> Cross(Vector3<T> a, Vector3<T> b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A float vector whose squared length is below 1e-7 has the length 0 and the direction (-1, -1, -1).
float VectorLengthF(VectorF v);
VectorF NormalizeVectorF(VectorF v);
// Makes no such test.
VectorD NormalizeVectorD(VectorD v);

// (a, b, c, d) with ax + by + cz + d = 0; all -1 when the normal has no length.
Vector4D PlaneFromPointNormalD(VectorD point, VectorD normal);

}  // namespace varur
