/*
 * Minimizes a sum of squared residuals by trial steps from a linear model. Solve's outer loop
 * evaluates the Jacobian at x, factors it and sets the scaling D; its inner loop computes a step,
 * evaluates the residuals there, compares actual with predicted reduction and adapts the radius or
 * the damping, until a step is taken or a test ends the fit. The factorization overwrites
 * jacobian_, so whatever needs J itself must run before FactorAt. After a rejected step the same R
 * and qtf_ serve again with the changed Region.
 */
#include "fit/trust_region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "fit/trust_steps.h"

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// The first radius is this multiple of |D x| (or this itself at x = 0).
constexpr double kFirstRadius = 100.0;
// A trial step is taken when it achieves this share of the reduction it predicts.
constexpr double kTakenRatio = 1e-4;
// The damped and dogleg steps start near the Gauss-Newton step, take a step only when it
// achieves a larger share of its predicted reduction, and floor a column's norm at this
// (times 1 + its first norm when scaled), so that a parameter whose column all but vanishes
// still has its step bounded.
constexpr double kFirstDamping = 1e-4;
constexpr double kDoglegFirstRadius = 1e4;
constexpr double kRobustTakenRatio = 1e-3;
constexpr double kNormFloor = 1e-3;

template <typename T>
void Reserve(std::vector<T>& v, size_t size) {
  if (v.size() < size) v.resize(size);
}

// The buffers may be longer than the current problem, so they are cut to size here. Solve swaps
// the two residual vectors, so spans of those are made afresh at each use.
template <typename T>
std::span<T> First(std::vector<T>& v, int size) {
  return {v.data(), static_cast<size_t>(size)};
}

double ScaledNorm(std::span<const double> diag, std::span<const double> x) {
  double sum = 0.0;
  for (size_t j = 0; j < x.size(); ++j) sum += diag[j] * x[j] * diag[j] * x[j];
  return std::sqrt(sum);
}

}  // namespace

// scratch_ holds 5 n entries: TrialStep lends the first 4 n to the step functions and Predict
// keeps its w in the last n. Solve takes its long-lived spans after this call, since growing a
// vector would invalidate them.
void TrustRegionSolver::Size(int m, int n) {
  m_ = m;
  n_ = n;
  const size_t um = static_cast<size_t>(m), un = static_cast<size_t>(n);
  Reserve(jacobian_, um * un);
  for (auto* v : {&residuals_, &trialResiduals_, &work_}) Reserve(*v, std::max(um, un));
  for (auto* v : {&diag_, &firstNorms_, &dampingNorms_, &columnNorms_, &rDiagonal_, &step_, &trial_, &qtf_}) Reserve(*v, un);
  Reserve(scratch_, 5 * un);
  Reserve(pivots_, un);
}

void TrustRegionSolver::FormNormalEquations() {
  const Eigen::Map<const Eigen::MatrixXd> j(jacobian_.data(), m_, n_);
  const Eigen::Map<const Eigen::VectorXd> r(residuals_.data(), m_);
  jacobianCopy_ = j;  // for the predicted reduction, which the factorization would round otherwise
  // The column norms summed in order, as the damping has always been formed from them.
  for (int k = 0; k < n_; ++k) {
    double sum = 0.0;
    for (int i = 0; i < m_; ++i) sum += j(i, k) * j(i, k);
    dampingNorms_[static_cast<size_t>(k)] = std::sqrt(sum);
  }
  normal_.resize(n_, n_);
  normal_.setZero();
  // rankUpdate adds to what is there, hence the zeroing before it, and fills just the upper
  // triangle, the half that llt_ reads.
  normal_.selfadjointView<Eigen::Upper>().rankUpdate(j.transpose());
  gradient_.resize(n_);
  gradient_.noalias() = j.transpose() * r;
}

// Solves (J^T J + par D^2) p = -J^T r. The damping goes into a copy, so a retry with another par
// can start from the same normal_. No pivots are involved: diag and step are both in the original
// order.
void TrustRegionSolver::SolveNormalEquations(std::span<const double> diag, double par, std::span<double> step) {
  damped_ = normal_;
  for (int k = 0; k < n_; ++k) damped_(k, k) += par * diag[static_cast<size_t>(k)] * diag[static_cast<size_t>(k)];
  llt_.compute(damped_);
  Eigen::Map<Eigen::VectorXd> x(step.data(), n_);
  x = llt_.solve(gradient_);
  x = -x;
}

// Serves FactorJacobian, which has no residuals to transform. Once R's diagonal is written in,
// ApplyQTranspose no longer works on this matrix.
void TrustRegionSolver::Factorize() {
  FactorPivotedQr(Factor(), First(pivots_, n_), First(rDiagonal_, n_), First(columnNorms_, n_), First(scratch_, n_));
  const ColumnMajor a = Factor();
  for (int j = 0; j < n_; ++j) a(j, j) = rDiagonal_[static_cast<size_t>(j)];
}

void TrustRegionSolver::FactorAt() {
  const ColumnMajor a = Factor();
  FactorPivotedQr(a, First(pivots_, n_), First(rDiagonal_, n_), First(columnNorms_, n_), First(scratch_, n_));
  // Q^T r needs the reflections' leading entries, which R's diagonal then takes over.
  std::copy_n(residuals_.begin(), m_, work_.begin());
  // Works on a copy, since residuals_ must go on holding r at x for Predict's damped branch and
  // for Residuals().
  ApplyQTranspose(a, First(work_, m_));
  for (int j = 0; j < n_; ++j) {
    a(j, j) = rDiagonal_[static_cast<size_t>(j)];
    qtf_[static_cast<size_t>(j)] = work_[static_cast<size_t>(j)];
  }
}

// Takes J_j . r from R^T (Q^T r), J itself being overwritten by now. For one column (3, 4) and r =
// (5, 0), R is -5 and qtf_ is -3, so the cosine is |-5 * (-3 / 5) / 5| = 0.6, the same as 15 / (5
// * 5).
double TrustRegionSolver::GradientCosine(double fnorm) const {
  if (fnorm == 0.0) return 0.0;
  const ColumnMajor a{const_cast<double*>(jacobian_.data()), m_, n_};
  double largest = 0.0;
  for (int j = 0; j < n_; ++j) {
    const double column = columnNorms_[static_cast<size_t>(pivots_[static_cast<size_t>(j)])];
    if (column == 0.0) continue;
    double sum = 0.0;
    for (int i = 0; i <= j; ++i) sum += a(i, j) * (qtf_[static_cast<size_t>(i)] / fnorm);
    largest = std::max(largest, std::fabs(sum / column));
  }
  return largest;
}

void TrustRegionSolver::Scale(const TrustRegionOptions& o, int iteration) {
  const std::span<double> diag = First(diag_, n_);
  const std::vector<double>& norms = o.step == TrustStep::Damped ? dampingNorms_ : columnNorms_;
  for (size_t j = 0; j < static_cast<size_t>(n_); ++j) {
    const double c = norms[j];
    if (iteration == 1) {
      diag[j] = o.scaled && c != 0.0 ? c : 1.0;
      firstNorms_[j] = c;
    }
    // In this branch o.scaled changes just the floor: a column that falls to 0 from a first norm
    // of 4 gets 0.005 when scaled, 0.001 when not.
    if (o.step != TrustStep::LevenbergMarquardt) {
      // The norms at this point, floored where a column all but vanishes.
      diag[j] = std::max(c, o.scaled ? kNormFloor * (1.0 + firstNorms_[j]) : kNormFloor);
    } else if (o.scaled) {
      // D does not shrink here: column norms of 2, 5, then 3 give 2, 5, 5.
      diag[j] = std::max(diag[j], c);
    }
  }
}

// The Levenberg-Marquardt step overwrites the strict lower triangle of Factor() but leaves R
// intact, so a retry needs no new factorization. It also updates g.par, which Predict then reads.
void TrustRegionSolver::TrialStep(const TrustRegionOptions& o, Region& g) {
  const ColumnMajor r = Factor();
  const std::span<const double> diag = First(diag_, n_), qtf = First(qtf_, n_);
  const std::span<double> step = First(step_, n_), scratch = First(scratch_, 4 * n_);
  switch (o.step) {
    case TrustStep::LevenbergMarquardt: LevenbergMarquardtStep(r, Pivots(), diag, qtf, g.delta, g.par, step, scratch); break;
    case TrustStep::Dogleg: DoglegStep(r, Pivots(), diag, qtf, g.delta, step, scratch); break;
    case TrustStep::Damped: SolveNormalEquations(diag, g.par, step); break;
  }
}

// Reductions are relative to |r|^2 at x, so residuals_ and g.fnorm must still be those of x. With
// J = 1, r = 2 and a step of -1, along is -0.5 and the prediction -(-1 + 0.25) = 0.75, matching
// the actual 1 - (1 / 2)^2.
TrustRegionSolver::Prediction TrustRegionSolver::Predict(const TrustRegionOptions& o, const Region& g, double pnorm) {
  if (o.step == TrustStep::Damped) {
    // J step formed directly: |r + J step|^2 = |r|^2 + 2 r . J step + |J step|^2.
    model_.resize(m_);
    model_.noalias() = jacobianCopy_ * Eigen::Map<const Eigen::VectorXd>(step_.data(), n_);
    const double along = Eigen::Map<const Eigen::VectorXd>(residuals_.data(), m_).dot(model_) / (g.fnorm * g.fnorm);
    return {-(2.0 * along + model_.squaredNorm() / (g.fnorm * g.fnorm)), along};
  }
  // w = R P^T step: |r + J step|^2 = |Q^T r + w|^2 over the first n rows, the rest unchanged.
  const ColumnMajor r = Factor();
  const std::span<double> w = std::span(scratch_).subspan(4 * static_cast<size_t>(n_), static_cast<size_t>(n_));
  double along = 0.0;
  for (int i = 0; i < n_; ++i) {
    double sum = 0.0;
    for (int j = i; j < n_; ++j) sum += r(i, j) * step_[static_cast<size_t>(pivots_[static_cast<size_t>(j)])];
    w[static_cast<size_t>(i)] = sum;
    along += sum * qtf_[static_cast<size_t>(i)];
  }
  const double t1 = Norm(w) / g.fnorm;
  if (o.step == TrustStep::LevenbergMarquardt) {
    // The Levenberg-Marquardt step's own identity, as MINPACK forms it.
    const double t2 = std::sqrt(g.par) * pnorm / g.fnorm;
    // The same example with D = 1 has par = 1: t1 and t2 are both 0.5, and 0.25 + 0.25 / 0.5 is
    // again 0.75.
    return {t1 * t1 + t2 * t2 / 0.5, -(t1 * t1 + t2 * t2)};
  }
  const double derivative = along / (g.fnorm * g.fnorm);
  return {-(2.0 * derivative + t1 * t1), derivative};
}

void TrustRegionSolver::Adapt(const TrustRegionOptions& o, Region& g, const Outcome& t) {
  switch (o.step) {
    case TrustStep::Damped:
      if (t.ratio >= kRobustTakenRatio) {
        // A ratio of 1 divides the damping by 3, 0.5 leaves it alone, and one barely large enough
        // to be taken nearly doubles it.
        const double c = 2.0 * t.ratio - 1.0;
        g.par *= std::max(1.0 / 3.0, 1.0 - c * c * c);
        g.growth = 2.0;
      } else {
        g.par *= g.growth;
        g.growth *= 2.0;
      }
      g.delta = t.pnorm;  // for the step test
      return;
    case TrustStep::Dogleg:
      // Ratios from 0.25 to 0.75 leave the radius unchanged.
      if (t.ratio > 0.75)
        g.delta = std::max(g.delta, 3.0 * t.pnorm);
      else if (t.ratio < 0.25)
        g.delta *= 0.5;
      return;
    case TrustStep::LevenbergMarquardt:
      if (t.ratio <= 0.25) {
        // When the sum has risen, the cut follows from the slope: dirder = -0.5 and actred = -1
        // give 0.25. An unusable point has infinite t.fnorm, so the next line cuts to 0.1, and par
        // grows tenfold.
        double shrink = t.actred >= 0.0 ? 0.5 : 0.5 * t.dirder / (t.dirder + 0.5 * t.actred);
        if (0.1 * t.fnorm >= g.fnorm || shrink < 0.1) shrink = 0.1;
        g.delta = shrink * std::min(g.delta, t.pnorm / 0.1);
        g.par /= shrink;
      } else if (g.par == 0.0 || t.ratio >= 0.75) {
        g.delta = t.pnorm / 0.5;
        g.par *= 0.5;
      }
      return;
  }
}

TrustReport TrustRegionSolver::Solve(const ResidualFunction& f, std::span<double> x, const TrustRegionOptions& o) {
  Size(f.ResidualCount(), static_cast<int>(x.size()));
  const std::span<double> diag = First(diag_, n_), step = First(step_, n_), trial = First(trial_, n_);
  const std::span<double> jacobian(jacobian_.data(), static_cast<size_t>(m_) * static_cast<size_t>(n_));
  // Tolerances below machine epsilon are raised to it, so the default gtol of 0 still tests the
  // gradient.
  const double ftol = std::max(o.ftol, kEpsilon), xtol = std::max(o.xtol, kEpsilon), gtol = std::max(o.gtol, kEpsilon);
  const double takenRatio = o.step == TrustStep::LevenbergMarquardt ? kTakenRatio : kRobustTakenRatio;
  TrustReport report;
  if (!f.Evaluate(x, First(residuals_, m_), {})) return report;
  Region g;
  g.fnorm = Norm(First(residuals_, m_));
  g.par = o.step == TrustStep::Damped ? kFirstDamping : 0.0;
  int rejected = 0;
  bool factored = false;  // the factorization is the one at x
  TrustEnd end = TrustEnd::Converged;
  for (int iteration = 1;; ++iteration) {
    // Needed in each iteration, because the last factorization destroyed the Jacobian. A failure
    // here returns with the end still NoValue.
    if (!f.Evaluate(x, First(residuals_, m_), jacobian)) return report;
    if (o.step == TrustStep::Damped) FormNormalEquations();
    FactorAt();
    factored = true;
    if (iteration == 1) {
      Scale(o, iteration);
      g.xnorm = ScaledNorm(diag, x);
      g.delta = o.step == TrustStep::Dogleg ? kDoglegFirstRadius : kFirstRadius * (g.xnorm != 0.0 ? g.xnorm : 1.0);
    }
    // Zero residuals give a cosine of 0 and stop here, before anything divides by g.fnorm.
    if (GradientCosine(g.fnorm) <= gtol) break;
    Scale(o, iteration);
    bool taken = false, done = false;
    while (!taken && !done) {
      // Checked before every trial, so a maxSteps of 0 takes none; when both limits are hit, the
      // step cap is reported.
      if (report.steps >= o.maxSteps || std::chrono::steady_clock::now() >= o.deadline) {
        end = report.steps >= o.maxSteps ? TrustEnd::StepCap : TrustEnd::OutOfTime;
        done = true;
        break;
      }
      ++report.steps;
      TrialStep(o, g);
      for (size_t j = 0; j < step.size(); ++j) trial[j] = x[j] + step[j];
      Outcome t;
      t.pnorm = ScaledNorm(diag, step);
      if (iteration == 1 && o.step == TrustStep::LevenbergMarquardt) g.delta = std::min(g.delta, t.pnorm);
      // A point without usable residuals counts as one of infinite sum: the region shrinks.
      t.fnorm = std::numeric_limits<double>::infinity();
      if (f.Evaluate(trial, First(trialResiduals_, m_), {})) t.fnorm = Norm(First(trialResiduals_, m_));
      if (!std::isfinite(t.fnorm)) {
        t.fnorm = std::numeric_limits<double>::infinity();
        // Counts failures in a row, since a usable point resets it. On this return x still holds
        // the last point taken.
        if (++rejected >= o.maxRejected) {
          report.end = TrustEnd::Rejected;
          return report;
        }
      } else {
        rejected = 0;
      }
      // A norm going from 5 to 4 gives 1 - 0.64 = 0.36. A trial norm of ten times the old or more,
      // infinity included, counts as -1 without being squared.
      t.actred = 0.1 * t.fnorm < g.fnorm ? 1.0 - (t.fnorm / g.fnorm) * (t.fnorm / g.fnorm) : -1.0;
      // Must come before Adapt, which changes the par this step was made with, and before the swap
      // of the residuals.
      const Prediction p = Predict(o, g, t.pnorm);
      t.dirder = p.dirder;
      t.ratio = p.prered != 0.0 ? t.actred / p.prered : 0.0;
      Adapt(o, g, t);
      if (t.ratio >= takenRatio) {
        std::copy(trial.begin(), trial.end(), x.begin());
        // Keeps residuals_ at the new x without copying; the factorization still belongs to the
        // old one, hence factored = false.
        std::swap(residuals_, trialResiduals_);
        g.xnorm = ScaledNorm(diag, x);
        g.fnorm = t.fnorm;
        factored = false;
        taken = true;
      }
      // Both reductions must be tiny, and the actual one at most twice the predicted, so that a
      // poor model does not pass for convergence.
      const bool small = std::fabs(t.actred) <= ftol && p.prered <= ftol && 0.5 * t.ratio <= 1.0;
      if (small || g.delta <= xtol * g.xnorm || g.fnorm == 0.0) done = true;
    }
    if (done) break;
  }
  // The last step was taken, so the Jacobian is formed and factored again at the final x, for the
  // cosine below and for callers of Factor().
  if (!factored) {
    if (!f.Evaluate(x, First(residuals_, m_), jacobian)) return report;
    FactorAt();
  }
  report.end = end;
  report.residualNorm = g.fnorm;
  report.gradientCosine = GradientCosine(g.fnorm);
  return report;
}
