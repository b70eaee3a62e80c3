/*
 * Computes lengths and unit vectors, and gets a plane's last component by projecting its point
 * onto the unit normal.
 */
#include "media/base/vector.h"

#include <cmath>

namespace varur {

float VectorLengthF(VectorF v) {
  const float squared = Dot(v, v);
  return squared < 1e-7F ? 0 : std::sqrt(squared);
}

VectorF NormalizeVectorF(VectorF v) {
  const float length = VectorLengthF(v);
  return length == 0 ? VectorF{-1, -1, -1} : v / length;
}

VectorD NormalizeVectorD(VectorD v) { return v / std::sqrt(Dot(v, v)); }

Vector4D PlaneFromPointNormalD(VectorD point, VectorD normal) {
  // Tested here because NormalizeVectorD would divide a zero normal by 0 and give NaN.
  if (Dot(normal, normal) < 1e-9) return {-1, -1, -1, -1};
  const VectorD unit = NormalizeVectorD(normal);
  return {unit.x, unit.y, unit.z, -Dot(unit, point)};
}

}  // namespace varur
