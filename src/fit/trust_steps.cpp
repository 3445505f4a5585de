#include "fit/trust_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

size_t At(int i) { return static_cast<size_t>(i); }

// The Gauss-Newton solution x of R P^T x = qtr in the original order (the sign as for the
// residuals, the step being -x), a rank-short R's tail left at 0; work holds n entries.
// Returns the rank used.
int GaussNewton(ColumnMajor r, std::span<const int> pivots, std::span<const double> qtr, std::span<double> x,
                std::span<double> work) {
  const int n = r.cols;
  int rank = n;
  for (int j = 0; j < n; ++j) {
    work[At(j)] = qtr[At(j)];
    if (r(j, j) == 0.0 && rank == n) rank = j;
    if (rank < n) work[At(j)] = 0.0;
  }
  for (int j = rank - 1; j >= 0; --j) {
    work[At(j)] /= r(j, j);
    const double t = work[At(j)];
    for (int i = 0; i < j; ++i) work[At(i)] -= r(i, j) * t;
  }
  for (int j = 0; j < n; ++j) x[At(pivots[At(j)])] = work[At(j)];
  return rank;
}

// The least-squares solution x of [R P^T; S] x = [qtr; 0] for the diagonal S = d, by Givens
// rotations that fold S into R: R's strict lower triangle receives the folded factor's
// transpose and sDiagonal its diagonal; R itself is kept. work holds n entries.
void SolveWithDiagonal(ColumnMajor r, std::span<const int> pivots, std::span<const double> d,
                       std::span<const double> qtr, std::span<double> x, std::span<double> sDiagonal,
                       std::span<double> work) {
  const int n = r.cols;
  for (int j = 0; j < n; ++j) {
    for (int i = j; i < n; ++i) r(i, j) = r(j, i);
    x[At(j)] = r(j, j);
    work[At(j)] = qtr[At(j)];
  }
  for (int j = 0; j < n; ++j) {
    const double dj = d[At(pivots[At(j)])];
    if (dj != 0.0) {
      for (int k = j; k < n; ++k) sDiagonal[At(k)] = 0.0;
      sDiagonal[At(j)] = dj;
      double qtbpj = 0.0;
      for (int k = j; k < n; ++k) {
        if (sDiagonal[At(k)] == 0.0) continue;
        double sine, cosine;
        if (std::fabs(r(k, k)) < std::fabs(sDiagonal[At(k)])) {
          const double cotangent = r(k, k) / sDiagonal[At(k)];
          sine = 0.5 / std::sqrt(0.25 + 0.25 * cotangent * cotangent);
          cosine = sine * cotangent;
        } else {
          const double tangent = sDiagonal[At(k)] / r(k, k);
          cosine = 0.5 / std::sqrt(0.25 + 0.25 * tangent * tangent);
          sine = cosine * tangent;
        }
        r(k, k) = cosine * r(k, k) + sine * sDiagonal[At(k)];
        const double t = cosine * work[At(k)] + sine * qtbpj;
        qtbpj = -sine * work[At(k)] + cosine * qtbpj;
        work[At(k)] = t;
        for (int i = k + 1; i < n; ++i) {
          const double u = cosine * r(i, k) + sine * sDiagonal[At(i)];
          sDiagonal[At(i)] = -sine * r(i, k) + cosine * sDiagonal[At(i)];
          r(i, k) = u;
        }
      }
    }
    sDiagonal[At(j)] = r(j, j);
    r(j, j) = x[At(j)];
  }
  int rank = n;
  for (int j = 0; j < n; ++j) {
    if (sDiagonal[At(j)] == 0.0 && rank == n) rank = j;
    if (rank < n) work[At(j)] = 0.0;
  }
  for (int j = rank - 1; j >= 0; --j) {
    double sum = 0.0;
    for (int i = j + 1; i < rank; ++i) sum += r(i, j) * work[At(i)];
    work[At(j)] = (work[At(j)] - sum) / sDiagonal[At(j)];
  }
  for (int j = 0; j < n; ++j) x[At(pivots[At(j)])] = work[At(j)];
}

double ScaledNorm(std::span<const double> diag, std::span<const double> x, std::span<double> work) {
  for (size_t j = 0; j < x.size(); ++j) work[j] = diag[j] * x[j];
  return Norm(work.first(x.size()));
}

void Negate(std::span<double> v) {
  for (double& x : v) x = -x;
}

}  // namespace

void LevenbergMarquardtStep(ColumnMajor r, std::span<const int> pivots, std::span<const double> diag,
                            std::span<const double> qtr, double delta, double& par, std::span<double> x,
                            std::span<double> scratch) {
  constexpr double kDwarf = std::numeric_limits<double>::min();
  const int n = r.cols;
  const size_t un = At(n);
  const std::span<double> wa1 = scratch.subspan(0, un), wa2 = scratch.subspan(un, un), sDiagonal = scratch.subspan(2 * un, un),
                          wa3 = scratch.subspan(3 * un, un);
  const int rank = GaussNewton(r, pivots, qtr, x, wa1);
  double dxnorm = ScaledNorm(diag, x, wa2);
  double fp = dxnorm - delta;
  if (fp <= 0.1 * delta) {  // the Gauss-Newton step lies within the region
    par = 0.0;
    Negate(x);
    return;
  }
  // A lower bound on par from the Newton step of phi(par) = |D x(par)| - delta at 0, where R
  // has full rank; otherwise 0.
  double parl = 0.0;
  if (rank == n) {
    for (int j = 0; j < n; ++j) {
      const int l = pivots[At(j)];
      wa1[At(j)] = diag[At(l)] * (wa2[At(l)] / dxnorm);
    }
    for (int j = 0; j < n; ++j) {
      double sum = 0.0;
      for (int i = 0; i < j; ++i) sum += r(i, j) * wa1[At(i)];
      wa1[At(j)] = (wa1[At(j)] - sum) / r(j, j);
    }
    const double t = Norm(wa1);
    parl = ((fp / delta) / t) / t;
  }
  // An upper bound from the scaled gradient.
  for (int j = 0; j < n; ++j) {
    double sum = 0.0;
    for (int i = 0; i <= j; ++i) sum += r(i, j) * qtr[At(i)];
    wa1[At(j)] = sum / diag[At(pivots[At(j)])];
  }
  const double gnorm = Norm(wa1);
  double paru = gnorm / delta;
  if (paru == 0.0) paru = kDwarf / std::min(delta, 0.1);
  par = std::clamp(par, parl, paru);
  if (par == 0.0) par = gnorm / dxnorm;
  for (int iteration = 1;; ++iteration) {
    if (par == 0.0) par = std::max(kDwarf, 0.001 * paru);
    const double root = std::sqrt(par);
    for (int j = 0; j < n; ++j) wa3[At(j)] = root * diag[At(j)];
    SolveWithDiagonal(r, pivots, wa3, qtr, x, sDiagonal, wa2);
    dxnorm = ScaledNorm(diag, x, wa2);
    const double previous = fp;
    fp = dxnorm - delta;
    if (std::fabs(fp) <= 0.1 * delta || (parl == 0.0 && fp <= previous && previous < 0.0) || iteration == 10) break;
    // Newton's correction of par, from the folded factor.
    for (int j = 0; j < n; ++j) {
      const int l = pivots[At(j)];
      wa1[At(j)] = diag[At(l)] * (wa2[At(l)] / dxnorm);
    }
    for (int j = 0; j < n; ++j) {
      wa1[At(j)] /= sDiagonal[At(j)];
      const double t = wa1[At(j)];
      for (int i = j + 1; i < n; ++i) wa1[At(i)] -= r(i, j) * t;
    }
    const double t = Norm(wa1);
    const double correction = ((fp / delta) / t) / t;
    if (fp > 0.0) parl = std::max(parl, par);
    if (fp < 0.0) paru = std::min(paru, par);
    par = std::max(parl, par + correction);
  }
  Negate(x);
}

void DoglegStep(ColumnMajor r, std::span<const int> pivots, std::span<const double> diag, std::span<const double> qtr,
                double delta, std::span<double> x, std::span<double> scratch) {
  const int n = r.cols;
  const size_t un = At(n);
  const std::span<double> wa1 = scratch.subspan(0, un), wa2 = scratch.subspan(un, un), gradient = scratch.subspan(2 * un, un);
  GaussNewton(r, pivots, qtr, x, wa1);
  const double qnorm = ScaledNorm(diag, x, wa2);
  if (qnorm <= delta) {
    Negate(x);
    return;
  }
  // The scaled gradient D^-1 J^T r, in the original order.
  for (int j = 0; j < n; ++j) {
    double sum = 0.0;
    for (int i = 0; i <= j; ++i) sum += r(i, j) * qtr[At(i)];
    const int l = pivots[At(j)];
    gradient[At(l)] = sum / diag[At(l)];
  }
  const double gnorm = Norm(gradient);
  double sgnorm = 0.0;            // the length of the Cauchy step, scaled
  double alpha = delta / qnorm;   // the Gauss-Newton step's share
  if (gnorm != 0.0 && std::isfinite(qnorm)) {
    for (int j = 0; j < n; ++j) gradient[At(j)] = (gradient[At(j)] / gnorm) / diag[At(j)];
    // |J g| = |R P^T g|
    for (int i = 0; i < n; ++i) {
      double sum = 0.0;
      for (int j = i; j < n; ++j) sum += r(i, j) * gradient[At(pivots[At(j)])];
      wa2[At(i)] = sum;
    }
    const double jg = Norm(wa2);
    sgnorm = (gnorm / jg) / jg;
    alpha = 0.0;
    if (sgnorm < delta) {
      const double bnorm = Norm(qtr);
      const double dq = delta / qnorm, sd = sgnorm / delta;
      double t = (bnorm / gnorm) * (bnorm / qnorm) * sd;
      t = t - dq * sd * sd + std::sqrt((t - dq) * (t - dq) + (1.0 - dq * dq) * (1.0 - sd * sd));
      alpha = dq * (1.0 - sd * sd) / t;
    }
  }
  const double toward = (1.0 - alpha) * std::min(sgnorm, delta);
  for (int j = 0; j < n; ++j) x[At(j)] = -(toward * gradient[At(j)] + alpha * x[At(j)]);
}
