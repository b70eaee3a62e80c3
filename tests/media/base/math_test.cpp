/*
 * Checks number conversion, wide arithmetic, vectors and matrices against values worked out by
 * hand. Points are row vectors, so in a product the left matrix acts first and a move sits in the
 * last row. Results that pass through rounding are compared with a tolerance, the others exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

#include "media/base/matrix.h"
#include "media/base/numeric.h"

namespace varur {
namespace {

// Compares the squared distance, so 1e-18 allows points to lie up to 1e-9 apart.
void ExpectNear(VectorD actual, VectorD expected) {
  EXPECT_LT(Dot(actual - expected, actual - expected), 1e-18) << actual.x << ' ' << actual.y << ' ' << actual.z;
}

VectorD Project(VectorD point, const MatrixD& matrix) {
  const auto [x, y, z, w] = TransformVector4({point.x, point.y, point.z, 1}, matrix);
  return VectorD{x, y, z} / w;
}

TEST(Numeric, TruncatesLikeTheProcessor) {
  // 2147483647.9 still fits once its fraction is dropped. What lies outside the range, and NaN,
  // gives INT_MIN.
  for (const auto& [value, expected] : {std::pair{2.9, 2},
                                        {-2.9, -2},
                                        {2147483647.9, INT_MAX},
                                        {2147483648.0, INT_MIN},
                                        {-1e300, INT_MIN},
                                        {std::nan(""), INT_MIN}}) {
    EXPECT_EQ(TruncateToInt(value), expected) << value;
  }
  EXPECT_EQ(DoubleToInt64(1e19), INT64_MIN);
}

TEST(Numeric, MultipliesAndDividesIn128Bits) {
  // The dividend is 2^64 + 5, so half of it is 2^63 + 2 with 1 left over.
  const Division128 halved = Divide128({.low = 5, .high = 1}, 2);
  EXPECT_EQ(halved.quotient, (1ULL << 63) + 2);
  EXPECT_EQ(halved.remainder, 1U);
  EXPECT_EQ(Multiply128(UINT64_MAX, UINT64_MAX).high, UINT64_MAX - 1);
  EXPECT_EQ(MultiplyDivide(UINT64_MAX - 7, UINT64_MAX, UINT64_MAX), UINT64_MAX - 7);
}

TEST(Numeric, TheSineTableWraps) {
  EXPECT_EQ(TableSin(16384), 1);
  EXPECT_EQ(TableSin(-16384), -1);
  EXPECT_EQ(TableCos(65536), 1);
  // A turn has 65536 steps and INT_MAX is one step short of a whole number of turns, so its cosine
  // rounds to 1.
  EXPECT_FLOAT_EQ(TableCos(INT_MAX), 1);
}

TEST(Vector, MarksWhatHasNoLength) {
  EXPECT_EQ(NormalizeVectorF({}), (VectorF{-1, -1, -1}));
  EXPECT_EQ(VectorLengthF({0.0001F, 0, 0}), 0);
  EXPECT_EQ(NormalizeVectorF({0, 3, 4}), (VectorF{0, 0.6F, 0.8F}));
  // The normal is scaled to (0, 1, 0) first, and the last term is minus its dot product with the
  // point: -2.
  EXPECT_EQ(PlaneFromPointNormalD({1, 2, 3}, {0, 5, 0}), (Vector4D{0, 1, 0, -2}));
  EXPECT_EQ(PlaneFromPointNormalD({1, 2, 3}, {}), (Vector4D{-1, -1, -1, -1}));
}

TEST(Matrix, AppliesTheLeftFactorFirst) {
  const MatrixF move{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}}};
  const MatrixF turn{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  // The move gives (11, 22, 33), and the turn makes that (-22, 11, 33). A direction skips the
  // move.
  EXPECT_EQ(TransformPoint({1, 2, 3}, move * turn), (VectorF{-22, 11, 33}));
  EXPECT_EQ(TransformDirection({1, 2, 3}, move * turn), (VectorF{-2, 1, 3}));

  const Matrix3x4TD packed = MatrixToMatrix3x4T(MatrixFToD(move * turn));
  EXPECT_EQ(Matrix3x4TDToF(packed), (Matrix3x4TF{{{0, -1, 0, -20}, {1, 0, 0, 10}, {0, 0, 1, 30}}}));
  EXPECT_EQ(Matrix3x4TToMatrixF(packed), move * turn);
}

TEST(Matrix, InvertsUnlessNearlySingular) {
  const MatrixD dense{{{2, 3, 1, 5}, {1, 0, 3, 1}, {0, 2, -3, 2}, {0, 2, 3, 1}}};
  ExpectNear(Project({7, -8, 9}, dense * InvertMatrix(dense).value()), {7, -8, 9});
  MatrixF flat = MatrixF::Identity();
  // The determinant is -5e-8: not zero, but too close to it for an inverse.
  flat.m[1][1] = -5e-8F;
  EXPECT_FALSE(InvertMatrix(flat));
}

TEST(Matrix, CarriesAPointFromTheWorldToTheScreen) {
  // Looking along +x, the world's -z is to the right.
  const MatrixD view = LookAtMatrixD({1, 2, 3}, {5, 2, 3}, {0, 2, 0});
  ExpectNear(TransformPoint({11, 7, -7}, view), {10, 5, 10});

  const MatrixD perspective = PerspectiveFovMatrixD(std::numbers::pi / 2, 1, 10, 0.5).value();
  ExpectNear(Project({0, 0, 1}, perspective), {0, 0, 0});
  // In view space the point is (10, 5, 10). Dividing by depth and applying the aspect gives (0.5,
  // 0.5), which is 100 right of and 50 above the centre (200, 100).
  ExpectNear(Project({11, 7, -7}, view * perspective * ViewportMatrixD(200, 100, 400, 200)), {300, 50, 1});

  SetMatrixScreenSize({});
  // With no screen size the aspect is 3/4: x is 4 * 0.75 / 3 = 1, and depth is (2 - 1) / (5 - 1) =
  // 0.25.
  ExpectNear(Project({4, 3, 2}, OrthoMatrixD(6, 1, 5).value()), {1, 1, 0.25});
  SetMatrixScreenSize({1280, 720});
  ExpectNear(Project({16, 9, 5}, OrthoMatrixD(18, 1, 5).value()), {1, 1, 1});

  // Only a negative aspect takes the screen's.
  const double notANumber = std::nan("");
  EXPECT_TRUE(std::isnan(OrthoMatrixD(6, 1, 5, notANumber).value().m[0][0]));
  EXPECT_TRUE(std::isnan(PerspectiveFovMatrixD(1, 1, 5, notANumber).value().m[0][0]));

  EXPECT_FALSE(OrthoMatrixD(6, 1, 1));
  EXPECT_FALSE(PerspectiveFovMatrixD(1, 2, 2));
  EXPECT_FALSE(PerspectiveFovMatrixD(0, 1, 2));
}

}  // namespace
}  // namespace varur
