// 3 x 3 matrices and the least-squares solver.
#include "compute/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/info_recorder.h"

namespace {

TEST(Matrix, ProductsAndInverseOfARotation) {
  // A rotation about z by 30 deg and one about x by 40 deg: R^-1 = R^T.
  const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
  const double c2 = std::cos(0.6981317007977318), s2 = std::sin(0.6981317007977318);
  const double rz[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  const double rx[9] = {1, 0, 0, 0, c2, -s2, 0, s2, c2};
  double r[9], inv[9];
  MatMul3(rz, rx, r);
  EXPECT_NEAR(Det3(r), 1.0, 1e-15);
  InfoRecorder info;
  ASSERT_EQ(MatInverse3(r, inv), 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(inv[i * 3 + j], r[j * 3 + i], 1e-15);
  const double v[3] = {1, 2, 3};
  double w[3], back[3];
  MatVecMul3(r, v, w);
  MatVecMul3(inv, w, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], v[i], 1e-14);
  EXPECT_TRUE(info.messages().empty());
}

TEST(Matrix, InverseOfGeneralMatrixAndAdjugateInPlace) {
  const double m[9] = {2, 0, 1, 1, 3, 2, 1, 1, 1};  // det = 2(3 - 2) + 1(1 - 3) = 0
  const double n[9] = {4, 7, 2, 3, 6, 1, 2, 5, 3};  // det = 4*13 - 7*7 + 2*3 = 9
  EXPECT_DOUBLE_EQ(Det3(m), 0.0);
  EXPECT_DOUBLE_EQ(Det3(n), 9.0);
  double inv[9], prod[9];
  ASSERT_EQ(MatInverse3(n, inv), 1);
  MatMul3(n, inv, prod);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(prod[i], i % 4 == 0 ? 1.0 : 0.0, 1e-14);
  double adj[9] = {4, 7, 2, 3, 6, 1, 2, 5, 3};
  MatAdjugate3(adj, adj);  // reads every entry before writing
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(adj[i], inv[i] * 9.0, 1e-13);
}

TEST(Matrix, InverseRefusesTinyDeterminants) {
  struct Case {
    double m[9];
    int result;
  } cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
      {{1, 2, 3, 2, 4, 6, 0, 0, 1}, 0},
      {{1e-7, 0, 0, 0, 1e-7, 0, 0, 0, 1e-7}, 0},  // det 1e-21
      {{1e-6, 0, 0, 0, 1e-6, 0, 0, 0, 1e-6}, 1},  // det 1e-18
  };
  for (const Case& c : cases) {
    InfoRecorder info;
    double out[9];
    EXPECT_EQ(MatInverse3(c.m, out), c.result);
    if (c.result == 0) {
      ASSERT_EQ(info.messages().size(), 1u);
      EXPECT_EQ(info.messages()[0].text1, "The alignment cannot be computed: its stars are too alike.");
      EXPECT_EQ(info.messages()[0].text2, "");
    } else {
      EXPECT_TRUE(info.messages().empty());
      EXPECT_NEAR(out[0] * c.m[0], 1.0, 1e-15);
    }
  }
}

TEST(LeastSquares, FitsAParabolaExactly) {
  // y = 1 + 2x - x^2 through four points.
  const double x[4] = {-1, 0, 1, 2}, y[4] = {-2, 1, 2, 1};
  double coef[3] = {0, 0, 0};
  ASSERT_EQ(PolyFitLeastSquares(x, y, coef, 4, 3), 1);
  EXPECT_NEAR(coef[0], 1.0, 1e-14);
  EXPECT_NEAR(coef[1], 2.0, 1e-14);
  EXPECT_NEAR(coef[2], -1.0, 1e-14);
  EXPECT_NEAR(PolyEval(1.5, coef, 3), 1 + 3 - 2.25, 1e-14);
  EXPECT_EQ(PolyEval(1.5, coef, 0), 0.0);

  double a[12], b[4];
  for (int i = 0; i < 4; ++i) {
    a[i * 3] = 1, a[i * 3 + 1] = x[i], a[i * 3 + 2] = x[i] * x[i];
    b[i] = y[i];
  }
  int status = 99;
  EXPECT_LT(LeastSquaresSolve(a, b, 4, 3, &status), 1e-29);
  EXPECT_EQ(status, 0);
}

TEST(LeastSquares, ResidualOfAnInconsistentLine) {
  // Points (0,0), (1,1), (2,1), (3,2): the best line is y = 0.1 + 0.6x with
  // residuals -0.1, 0.3, -0.3, 0.1 (sum of squares 0.2).
  double a[8] = {1, 0, 1, 1, 1, 2, 1, 3}, b[4] = {0, 1, 1, 2};
  int status = 99;
  EXPECT_NEAR(LeastSquaresSolve(a, b, 4, 2, &status), 0.2, 1e-14);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(b[0], 0.1, 1e-14);
  EXPECT_NEAR(b[1], 0.6, 1e-14);
}

TEST(LeastSquares, ReportsWhatItCannotSolve) {
  // Fewer equations than parameters: -1.0 and status -1.
  double a[6] = {1, 2, 3, 4, 5, 6}, b[2] = {1, 2};
  int status = 99;
  EXPECT_EQ(LeastSquaresSolve(a, b, 2, 3, &status), -1.0);
  EXPECT_EQ(status, -1);

  // Equal first two columns: singular.
  double s[9] = {1, 1, 2, 3, 3, 1, 5, 5, 7}, sb[3] = {1, 2, 3};
  status = 99;
  LeastSquaresSolve(s, sb, 3, 3, &status);
  EXPECT_EQ(status, -1);

  // An all-zero triangle is singular too (no division by zero).
  const double zero[4] = {0, 0, 0, 0};
  double zb[2] = {1, 1};
  EXPECT_EQ(BackSubstitute(zero, zb, 2), -1);

  double coef[4] = {7, 7, 7, 7};
  const double x[3] = {0, 1, 2}, y[3] = {1, 2, 3};
  EXPECT_EQ(PolyFitLeastSquares(x, y, coef, 3, 4), 0);
  for (double c : coef) EXPECT_EQ(c, 7.0);
}

TEST(LeastSquares, ExactlyDependentColumnsAreSingular) {
  // Columns that are exact multiples (or an exact combination) of others leave
  // only rounding noise, a few ulps of the largest diagonal, on R's diagonal:
  // that is no solution.
  struct Case {
    int m, n;
    std::vector<double> a;
  } cases[] = {
      {4, 2, {1, 3, 2, 6, 7, 21, 9, 27}},                  // second column 3x the first
      {4, 2, {1, 0.25, 3, 0.75, 5, 1.25, 11, 2.75}},       // a quarter of the first
      {4, 3, {1, 2, 4, 3, 1, 7, 2, 5, 9, 4, 4, 12}},            // third = 2 x first + second
      {5, 3, {3, 1, 7, 1, 4, 6, 2, 2, 6, 5, 8, 18, 7, 1, 15}},  // the same with five rows
  };
  for (Case& c : cases) {
    std::vector<double> b(c.m);
    for (int i = 0; i < c.m; ++i) b[i] = 0.5 + i;
    int status = 99;
    LeastSquaresSolve(c.a.data(), b.data(), c.m, c.n, &status);
    EXPECT_EQ(status, -1) << c.m << "x" << c.n << " gives " << b[0] << ", " << b[1];
  }

  // A line through points that all share one abscissa has no slope.
  for (double x0 : {1.5, 3.0, 7.0, 0.1}) {
    double xs[6], ys[6], coef[2] = {7, 7};
    for (int i = 0; i < 6; ++i) {
      xs[i] = x0;
      ys[i] = 1.0 + 0.01 * i;
    }
    EXPECT_EQ(PolyFitLeastSquares(xs, ys, coef, 6, 2), 0) << x0 << ": " << coef[0] << ", " << coef[1];
    EXPECT_EQ(coef[0], 7.0);
    EXPECT_EQ(coef[1], 7.0);
  }
}

TEST(LeastSquares, IllConditionedButRegularFitsStillSolve) {
  // A cubic through ten points on [10, 10.1] (condition near 1e12): the data are
  // exactly cubic, so the fit must return them to within the conditioning.
  double x[10], y[10], coef[4] = {0, 0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    x[i] = 10.0 + 0.01 * i;
    const double u = x[i] - 10.0;
    y[i] = 2.0 + 3.0 * u - 5.0 * u * u + 7.0 * u * u * u;
  }
  ASSERT_EQ(PolyFitLeastSquares(x, y, coef, 10, 4), 1);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(PolyEval(x[i], coef, 4), y[i], 1e-6);
}

}  // namespace
