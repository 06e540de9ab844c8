#include "compute/matrix.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "platform/core/info.h"

void MatMul3(const double A[9], const double B[9], double P[9]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      P[i * 3 + j] = A[i * 3 + 0] * B[0 * 3 + j] + A[i * 3 + 1] * B[1 * 3 + j] + A[i * 3 + 2] * B[2 * 3 + j];
    }
  }
}

void MatVecMul3(const double M[9], const double v[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = M[i * 3 + 0] * v[0] + M[i * 3 + 1] * v[1] + M[i * 3 + 2] * v[2];
}

double Det3(const double M[9]) {
  return M[0] * (M[4] * M[8] - M[5] * M[7]) - M[1] * (M[3] * M[8] - M[6] * M[5]) +
         M[2] * (M[3] * M[7] - M[6] * M[4]);
}

void MatAdjugate3(double out[9], const double M[9]) {
  const double m00 = M[0], m01 = M[1], m02 = M[2];
  const double m10 = M[3], m11 = M[4], m12 = M[5];
  const double m20 = M[6], m21 = M[7], m22 = M[8];
  out[0] = m11 * m22 - m12 * m21;
  out[1] = -(m01 * m22 - m02 * m21);
  out[2] = m01 * m12 - m02 * m11;
  out[3] = -(m10 * m22 - m12 * m20);
  out[4] = m00 * m22 - m02 * m20;
  out[5] = -(m00 * m12 - m02 * m10);
  out[6] = m10 * m21 - m11 * m20;
  out[7] = -(m00 * m21 - m01 * m20);
  out[8] = m00 * m11 - m01 * m10;
}

int MatInverse3(const double M[9], double out[9]) {
  const double d = Det3(M);
  MatAdjugate3(out, M);
  // The limit is the single-precision 1e-20 widened to double.
  if (std::fabs(d) < static_cast<double>(1e-20f)) {
    ShowInfo("The alignment cannot be computed: its stars are too alike.", "");
    return 0;
  }
  for (int i = 0; i < 9; ++i) out[i] /= d;
  return 1;
}

double LeastSquaresSolve(double* A, double* b, int m, int n, int* status) {
  if (n < 1 || m < n) {
    *status = -1;
    return -1.0;
  }
  std::unique_ptr<double[]> w(new (std::nothrow) double[m]);
  if (!w) {
    *status = -1;
    return -1.0;
  }
  for (int k = 0; k < n; ++k) {
    const int r = m - k;
    if (r <= 1) continue;
    double sigma = 0.0;
    for (int i = 0; i < r; ++i) {
      w[i] = A[(k + i) * n + k];
      sigma += w[i] * w[i];
    }
    if (!(sigma > 0.0)) continue;
    const double akk = A[k * n + k];
    double s = std::sqrt(sigma);
    if (akk < 0.0) s = -s;
    const double beta = 1.0 / (akk * s + sigma);
    w[0] += s;
    for (int j = k + 1; j < n; ++j) {
      double sum = 0.0;
      for (int i = 0; i < r; ++i) sum += w[i] * A[(k + i) * n + j];
      const double tau = beta * sum;
      for (int i = 0; i < r; ++i) A[(k + i) * n + j] -= w[i] * tau;
    }
    A[k * n + k] = -s;
    double sum = 0.0;
    for (int i = 0; i < r; ++i) sum += b[k + i] * w[i];
    const double tau = beta * sum;
    for (int i = 0; i < r; ++i) b[k + i] -= tau * w[i];
  }
  // R is the upper triangle of the first n rows; its row length is n, so the
  // first n rows of A serve as it directly.
  *status = BackSubstitute(A, b, n);
  double rss = 0.0;
  for (int i = n; i < m; ++i) rss += b[i] * b[i];
  return rss;
}

int BackSubstitute(const double* R, double* b, int n) {
  double g = 0.0;
  for (int i = 0; i < n; ++i) g = std::fmax(g, std::fabs(R[i * n + i]));
  // The reflections leave rounding noise of a few ulps of g per column on the
  // diagonal of a singular R, so the limit has to sit above n ulps of g: a
  // limit below one ulp (1e-16) takes exactly dependent columns for a solution
  // of size 1e15.
  const double tolerance = g * 16.0 * n * std::numeric_limits<double>::epsilon();
  for (int i = n - 1; i >= 0; --i) {
    double v = b[i];
    for (int j = i + 1; j < n; ++j) v -= R[i * n + j] * b[j];
    b[i] = v;
    // A zero diagonal is singular even when every diagonal is zero.
    const double d = std::fabs(R[i * n + i]);
    if (d < tolerance || d == 0.0) return -1;
    b[i] = v / R[i * n + i];
  }
  return 0;
}

int PolyFitLeastSquares(const double* x, const double* y, double* coefficients, int pointCount,
                        int coefficientCount) {
  if (coefficientCount < 1 || coefficientCount > pointCount) return 0;
  const auto cells = static_cast<size_t>(pointCount) * static_cast<size_t>(coefficientCount);
  std::unique_ptr<double[]> a(new (std::nothrow) double[cells]());
  std::unique_ptr<double[]> rhs(new (std::nothrow) double[pointCount]());
  if (!a || !rhs) return 0;
  for (int i = 0; i < pointCount; ++i) {
    double power = 1.0;
    for (int k = 0; k < coefficientCount; ++k) {
      a[static_cast<size_t>(i) * coefficientCount + k] = power;
      power *= x[i];
    }
    rhs[i] = y[i];
  }
  int status = -1;
  LeastSquaresSolve(a.get(), rhs.get(), pointCount, coefficientCount, &status);
  if (status != 0) return 0;
  for (int k = 0; k < coefficientCount; ++k) coefficients[k] = rhs[k];
  return 1;
}

double PolyEval(double x, const double* coefficients, int count) {
  double sum = 0.0, power = 1.0;
  for (int k = 0; k < count; ++k) {
    sum = coefficients[k] * power + sum;
    power *= x;
  }
  return sum;
}
