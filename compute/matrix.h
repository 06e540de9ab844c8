// 3 x 3 matrices (nine doubles, row by row), the least-squares solver by
// Householder reflections and the polynomial fit built on it.
// Status: MatInverse3 and PolyFitLeastSquares return 1 = success (0 failure);
// the solver's status and BackSubstitute return 0 = success (-1 failure).
#pragma once

// P = A x B. P must be another array than A and B.
void MatMul3(const double A[9], const double B[9], double P[9]);
// out = M x v. out must be another array than v.
void MatVecMul3(const double M[9], const double v[3], double out[3]);
// 1 with out = M^-1; 0 with a message when |det M| is below 1e-20 (out then
// holds the adjugate).
int MatInverse3(const double M[9], double out[9]);
double Det3(const double M[9]);
// out = adjugate of M (transposed cofactors); out may be M.
void MatAdjugate3(double out[9], const double M[9]);

// Solves the m x n system A x = b (A row by row, m >= n) in the least-squares
// sense. A and b are overwritten: the upper triangle of A's first n rows holds
// R, b's first n entries the solution, the rest the transformed residuals.
// Returns the residual sum of squares (no square root), or -1.0 when the
// system cannot be set up (m < n, n < 1, no memory). *status: 0 solved,
// -1 singular or not solvable.
double LeastSquaresSolve(double* A, double* b, int m, int n, int* status);
// Solves R x = b in place (R upper triangular, n x n row by row).
// 0, or -1 when a diagonal entry is negligible against the largest one.
int BackSubstitute(const double* R, double* b, int n);
// Fits y = c0 + c1 x + ... (count coefficients, constant term first).
// 1 on success; 0 for too few points, no memory or a singular system, with
// coefficients untouched.
int PolyFitLeastSquares(const double* x, const double* y, double* coefficients, int pointCount,
                        int coefficientCount);
// Sum of coefficients[k] x^k; 0 for count <= 0.
double PolyEval(double x, const double* coefficients, int count);
