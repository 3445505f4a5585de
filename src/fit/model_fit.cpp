#include "fit/model_fit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <chrono>
#include <optional>
#include <cmath>
#include <vector>

#include "common/letters.h"
#include "common/numbers.h"
#include "data/point_range.h"
#include "figures/pearson.h"
#include "fit/dual.h"
#include "fit/own_term.h"
#include "fit/trust_region.h"
#include "model/evaluation.h"
#include "model/formula.h"
#include "model/function.h"
#include "model/selection.h"

namespace {

// The bounds that keep a fit short: the solver stops after this many steps or this much
// time, whichever comes first; the errors after it take a few milliseconds at most.
constexpr int kMaxIterations = 200;
constexpr double kMaxSolverSeconds = 0.9;
// A trial step the function rejects (not positive, no number) makes the solver shorten
// its step and try again; this many rejections in a row end the fit unconverged.
constexpr int kMaxRejectedSteps = 50;
// The solver ends where a step lowers the sum by a relative kFunctionTolerance at most, where
// its trust radius has shrunk to kParameterTolerance of the parameters' (scaled) size, or
// where the gradient's cosine with the residuals is below kGradientTolerance.
constexpr double kFunctionTolerance = 1e-15;
constexpr double kParameterTolerance = 1e-12;
constexpr double kGradientTolerance = 0.0;
// A direction of the scaled Jacobian whose singular value is below this fraction of the
// largest is a direction the data do not determine (a reciprocal condition number of J^T J
// of 1e-14). A parameter with a share above kNullShare in such a direction has no error.
constexpr double kNullSingularRatio = 1e-7;
constexpr double kNullShare = 1e-2;

using evaluation::ValueOf;

// A function value the fit can use: a number, and not the 1E34 that stands for "too large".
bool Usable(double f) { return std::isfinite(f) && std::fabs(f) < evaluation::kHuge; }

// Baker and Cousins' likelihood term of one point, 2 [f - y + y ln(y / f)] (2 f for y = 0),
// for f > 0; near f = y by its series in d = (f - y) / y, where the difference cancels.
double LikelihoodTerm(double f, double y) {
  if (y <= 0.0) return 2.0 * f;
  const double d = (f - y) / y;
  if (std::fabs(d) < 1e-4) return y * d * d * (1.0 - d * (2.0 / 3.0) + d * d * 0.5);
  return 2.0 * ((f - y) - y * std::log1p(d));
}
// Its signed root: the residual whose square the solver sums.
double LikelihoodResidual(double f, double y) {
  const double root = std::sqrt(std::max(0.0, LikelihoodTerm(f, y)));
  return f < y ? -root : root;
}

// The residuals of every point for the free parameters of the function at: the block the
// solver moves holds q[j] = p[free[j]].
class Residuals final : public ResidualFunction {
 public:
  Residuals(const ModelFunction& at, PointSpan<double> points, FitWeights weights, std::vector<int> free)
      : at_(at), points_(points), weights_(weights), free_(std::move(free)) {
    if (!at_.selection.user) PlaceParameters();
  }

  int ResidualCount() const override { return static_cast<int>(points_.size()); }

  bool Evaluate(std::span<const double> q, std::span<double> residuals, std::span<double> jacobian) const override {
    if (jacobian.empty()) return Values(q.data(), residuals.data());
    if (at_.selection.user) return WithDerivatives(q.data(), residuals.data(), jacobian.data());
    return TermwiseDerivatives(q.data(), residuals.data(), jacobian.data());
  }

  // The function at the parameters q stands for, zero widths replaced as an evaluation
  // replaces them.
  ModelFunction At(const double* q) const {
    ModelFunction f{at_.selection, Table(q)};
    ReplaceZeroWidths(f.selection, f.parameters);
    return f;
  }

  // The parameters q stands for.
  evaluation::Parameters<double> Table(const double* q) const {
    evaluation::Parameters<double> t = at_.parameters;
    for (size_t j = 0; j < free_.size(); ++j) t[static_cast<size_t>(free_[j])] = q[j];
    return t;
  }

 private:
  template <typename T>
  bool Residual(const T& f, double y, T& r) const {
    const double v = ValueOf(f);
    if (!Usable(v)) return false;
    if (weights_ == FitWeights::Unit) {
      r = f - y;
    } else if (weights_ == FitWeights::Pearson) {
      using std::sqrt;
      if (!(v > 0.0)) return false;
      r = (f - y) / sqrt(f);
    } else {
      if (!(v > 0.0)) return false;
      // The signed root of the point's likelihood term, its derivative (1 - y/f) / r by f
      // carried on as a first-order step from v.
      const double value = LikelihoodResidual(v, y);
      const double slope = std::fabs(value) > 1e-6 * std::sqrt(v) ? (1.0 - y / v) / value : 1.0 / std::sqrt(v);
      r = (f - T(v)) * slope + T(value);
    }
    return true;
  }

  // The trial points' values, the term and the operators compiled in rather than called per
  // point and term.
  [[gnu::flatten]] bool Values(const double* q, double* residuals) const {
    evaluation::Parameters<double> t = Table(q);
    for (size_t i = 0; i < points_.size(); ++i) {
      const double f = evaluation::ModelValue(at_.selection, t, points_.x[i]);
      if (!Residual(f, points_.y[i], residuals[i])) return false;
    }
    return true;
  }

  // A user function, on A and B at most: each residual as a dual number of both. The
  // Jacobian is column-major, a column a parameter.
  bool WithDerivatives(const double* q, double* residuals, double* jacobian) const {
    using Jet = dual::Dual<2>;
    evaluation::Parameters<Jet> t;
    for (size_t k = 0; k < t.size(); ++k) t[k] = Jet(at_.parameters[k]);
    const size_t n = free_.size(), m = points_.size();
    for (size_t j = 0; j < n; ++j) t[static_cast<size_t>(free_[j])] = Jet(q[j], static_cast<int>(j));
    for (size_t i = 0; i < m; ++i) {
      Jet r;
      if (!Residual(evaluation::ModelValue(at_.selection, t, points_.x[i]), points_.y[i], r)) return false;
      residuals[i] = r.a;
      for (size_t j = 0; j < n; ++j) {
        const double d = r.v[j];
        if (!std::isfinite(d)) return false;
        jacobian[j * m + i] = d;
      }
    }
    return true;
  }

  // The composite form by the chain rule in two steps: each term as a dual number of its own
  // (at most three) parameters, then the operators on the terms' values as a dual number of
  // those values. Far less work than carrying every free parameter through every term; a
  // plain sum or difference of terms needs no second step, each term's weight being +1 or -1.
  // Everything it calls is compiled into it: only then are the seeds of each term's own
  // parameters constants the compiler can see (inlining changes no rounding here).
  [[gnu::flatten]] bool TermwiseDerivatives(const double* q, double* residuals, double* jacobian) const {
    using fit_terms::TermJet;
    using SumJet = dual::Dual<ParsedSelection::MaxTerms>;
    using ResidualJet = dual::Dual<1>;
    const ParsedSelection& s = at_.selection;
    const evaluation::Parameters<double> t = Table(q);
    const size_t n = free_.size(), m = points_.size();
    std::array<TermJet, ParsedSelection::MaxTerms> terms;
    std::array<SumJet, ParsedSelection::MaxTerms> values;
    std::array<double, ParsedSelection::MaxTerms> plain{};
    for (size_t i = 0; i < m; ++i) {
      for (int term = 0; term < s.terms; ++term) {
        const size_t j = static_cast<size_t>(term);
        terms[j] = fit_terms::OwnTerm(t, s.codes[j], s.first[j], points_.x[i]);
        if (sum_) {
          plain[j] = terms[j].a;
        } else {
          values[j] = SumJet(terms[j].a, term);
        }
      }
      double value = 0.0;
      std::array<double, ParsedSelection::MaxTerms> weight;
      if (sum_) {
        value = evaluation::CombineTerms(s, plain.data());
        weight = signs_;
      } else {
        const SumJet f = evaluation::CombineTerms(s, values.data());
        value = f.a;
        weight = f.v;
      }
      ResidualJet r;
      if (!Residual(ResidualJet(value, 0), points_.y[i], r)) return false;
      residuals[i] = r.a;
      for (size_t j = 0; j < n; ++j) {
        const auto [term, place] = where_[j];
        const size_t k = static_cast<size_t>(term);
        const double d = place < 0 ? 0.0 : r.v[0] * weight[k] * terms[k].v[static_cast<size_t>(place)];
        if (!std::isfinite(d)) return false;
        jacobian[j * m + i] = d;
      }
    }
    return true;
  }

  // Each free parameter's term and its place among the term's parameters (-1: in none).
  void PlaceParameters() {
    const ParsedSelection& s = at_.selection;
    where_.assign(free_.size(), {0, -1});
    for (size_t j = 0; j < free_.size(); ++j) {
      const int k = free_[j];
      for (int term = s.terms - 1; term >= 0; --term) {
        const int place = k - s.first[static_cast<size_t>(term)];
        if (place < 0) continue;
        if (place < TermParameters(s.codes[static_cast<size_t>(term)])) where_[j] = {term, place};
        break;
      }
    }
    sum_ = !s.user;
    signs_.fill(0.0);
    for (int term = 0; term < s.terms && sum_; ++term) {
      const char op = term == 0 ? '+' : s.ops[static_cast<size_t>(term)];
      if (op != '+' && op != '-') sum_ = false;
      signs_[static_cast<size_t>(term)] = op == '-' ? -1.0 : 1.0;
    }
  }

  const ModelFunction& at_;
  PointSpan<double> points_;
  FitWeights weights_;
  std::vector<int> free_;
  std::vector<std::pair<int, int>> where_;
  bool sum_ = false;  // a plain sum and difference of terms
  std::array<double, ParsedSelection::MaxTerms> signs_{};
};

// The fit's measure of the function f: Pearson's chi-square, the very sum C forms, or the
// residual sum of squares, each reduced by n - k.
double ReducedMeasure(const ModelFunction& f, PointSpan<double> points, FitWeights weights, int k) {
  double sum = 0.0;
  if (weights == FitWeights::Unit) {
    for (size_t i = 0; i < points.size(); ++i) {
      const double d = f(points.x[i]) - points.y[i];
      sum += d * d;
    }
  } else if (weights == FitWeights::Poisson) {
    for (size_t i = 0; i < points.size(); ++i) sum += LikelihoodTerm(f(points.x[i]), points.y[i]);
  } else {
    sum = PearsonSum(f, points);
  }
  return ReducedChiSquare(sum, static_cast<int>(points.size()), k);
}

// The start as the function sees it: every free parameter a number, every value usable
// and, for Pearson weights, positive. Sets the outcome and where when it is not.
bool CheckStart(const ModelFunction& start, PointSpan<double> points, FitWeights weights, const std::vector<int>& free,
                FitResult& r) {
  for (int k : free) {
    if (!std::isfinite(start.parameters[static_cast<size_t>(k)])) {
      r.outcome = FitOutcome::BadValues;
      r.badParameter = k;
      return false;
    }
  }
  for (size_t i = 0; i < points.size(); ++i) {
    const double f = start(points.x[i]);
    if (!Usable(f) || !std::isfinite(points.x[i]) || !std::isfinite(points.y[i])) {
      r.outcome = FitOutcome::BadValues;
      r.badX = points.x[i];
      return false;
    }
    if (weights != FitWeights::Unit && !(f > 0.0)) {
      r.outcome = FitOutcome::NotPositive;
      r.notPositiveX = points.x[i];
      return false;
    }
  }
  return true;
}

// First-order optimality, as MINPACK's gradient test measures it: every column of the
// Jacobian nearly orthogonal to the residuals, |J_j . r| <= kGradientCosine |J_j| |r|. The
// cosine does not depend on a parameter's size, so a parameter that ends at 0 is tested as
// strictly as any. Residuals that vanish against the data are a minimum too.
constexpr double kGradientCosine = 1e-6;
bool IsMinimum(const TrustReport& report, PointSpan<double> points) {
  double data = 0.0;
  for (double y : points.y) data += y * y;
  if (!std::isfinite(report.residualNorm)) return false;
  if (report.residualNorm <= 1e-10 * std::sqrt(data)) return true;
  return report.gradientCosine <= kGradientCosine;
}

// The rows grad f / sqrt f at the free parameters q, whose J^T J is the Fisher information of
// Poisson counts of mean f: the likelihood's own Jacobian is that of its signed roots. The
// solver's factorization becomes theirs.
bool FactorFisherRows(const ModelFunction& from, PointSpan<double> points, const std::vector<int>& free,
                      const std::vector<double>& q, TrustRegionSolver& solver) {
  const Residuals differences(from, points, FitWeights::Unit, free);
  const int m = static_cast<int>(points.size()), n = static_cast<int>(free.size());
  std::vector<double> residuals(points.size());
  return solver.FactorJacobian(m, n, [&](std::span<double> jacobian) {
    if (!differences.Evaluate(q, residuals, jacobian)) return false;
    for (size_t i = 0; i < points.size(); ++i) {
      const double f = residuals[i] + points.y[i];
      if (!(f > 0.0)) return false;
      const double root = std::sqrt(f);
      for (size_t j = 0; j < free.size(); ++j) jacobian[j * points.size() + i] /= root;
    }
    return true;
  });
}

// The errors of the free parameters from the Jacobian at the minimum: the square roots of
// the diagonal of the Moore-Penrose inverse of J^T J, times sqrt(RSS / (n - k)) for unit
// weights. The inverse is formed on J with unit columns from the solver's own J P = Q R:
// J D^-1 has the singular values and right vectors of R P^T D^-1, a matrix of k rows only.
// For a parameter the data determine (no share in a direction they leave free) this is the
// error it has with the others free, whatever their scale. A parameter with a share in such
// a direction, or whose column is 0, gets none.
void FillErrors(TrustRegionSolver& solver, const std::vector<int>& free, FitWeights weights, FitResult& r) {
  const ColumnMajor factor = solver.Factor();
  const std::span<const int> pivots = solver.Pivots();
  const std::span<const double> norms = solver.ColumnNorms();
  const Eigen::Index k = factor.cols;
  std::vector<Eigen::Index> places;  // of R's columns with a usable norm
  for (Eigen::Index j = 0; j < k; ++j) {
    const double norm = norms[static_cast<size_t>(pivots[static_cast<size_t>(j)])];
    if (norm > 0.0 && std::isfinite(norm)) places.push_back(j);
  }
  if (places.empty()) return;
  const Eigen::Index c = static_cast<Eigen::Index>(places.size());
  Eigen::MatrixXd scaled = Eigen::MatrixXd::Zero(k, c);
  for (Eigen::Index i = 0; i < c; ++i) {
    const int j = static_cast<int>(places[static_cast<size_t>(i)]);
    const double norm = norms[static_cast<size_t>(pivots[static_cast<size_t>(j)])];
    for (int row = 0; row <= j; ++row) scaled(row, i) = factor(row, j) / norm;
  }
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeFullV);
  const Eigen::VectorXd& sigma = svd.singularValues();
  const Eigen::MatrixXd& v = svd.matrixV();
  std::vector<bool> known(static_cast<size_t>(c), true);
  Eigen::VectorXd variance = Eigen::VectorXd::Zero(c);
  for (Eigen::Index s = 0; s < sigma.size(); ++s) {
    if (sigma[s] >= kNullSingularRatio * sigma[0]) {
      variance += v.col(s).cwiseAbs2() / (sigma[s] * sigma[s]);
      continue;
    }
    for (Eigen::Index i = 0; i < c; ++i)
      if (std::fabs(v(i, s)) > kNullShare) known[static_cast<size_t>(i)] = false;
  }
  const double factorUnit = weights == FitWeights::Unit ? std::sqrt(r.x2After) : 1.0;  // RSS / (n - k)
  for (Eigen::Index i = 0; i < c; ++i) {
    const size_t column = static_cast<size_t>(pivots[static_cast<size_t>(places[static_cast<size_t>(i)])]);
    const double e = std::sqrt(variance[i]) / norms[column] * factorUnit;
    if (!known[static_cast<size_t>(i)] || !std::isfinite(e)) continue;
    const size_t slot = static_cast<size_t>(free[column]);
    r.errors[slot] = e;
    r.errorKnown[slot] = true;
  }
}

// One way of running the solver: Levenberg-Marquardt or a dogleg, its parameters scaled by
// the Jacobian's column norms or not, from the start as given, with its background lifted,
// or with its peaks' amplitudes also brought to the data's height. Scaling helps where
// columns differ by orders of magnitude but, where the function is tiny somewhere, it also
// shrinks the trust region of the column that would lift it, and the solver stalls on a
// slope.
enum class From { Given, Lifted, Rescaled };
struct Attempt {
  TrustStep step;
  bool scaled;
  From from;
};
constexpr std::array<Attempt, 12> kAttempts = {{
    {TrustStep::LevenbergMarquardt, true, From::Given},
    {TrustStep::LevenbergMarquardt, false, From::Given},
    {TrustStep::LevenbergMarquardt, true, From::Lifted},
    {TrustStep::LevenbergMarquardt, false, From::Lifted},
    {TrustStep::LevenbergMarquardt, true, From::Rescaled},
    {TrustStep::LevenbergMarquardt, false, From::Rescaled},
    {TrustStep::Dogleg, true, From::Given},
    {TrustStep::Dogleg, true, From::Lifted},
    {TrustStep::Damped, true, From::Given},
    {TrustStep::Damped, false, From::Given},
    {TrustStep::Damped, true, From::Lifted},
    {TrustStep::Damped, false, From::Lifted},
}};
// A minimum whose reduced chi-square of counts lies above this is most likely a local one
// beside the data (a peak fitted to noise, two peaks on one): the other attempts run too,
// and the lowest minimum wins.
constexpr double kPoorFit = 2.0;

// The solver's tolerances are far below what any figure shows, so that the minimum is
// reached to the last digits the screen and the batch rows print.
TrustRegionOptions SolverOptions(const Attempt& a, std::chrono::steady_clock::time_point deadline) {
  TrustRegionOptions o;
  o.step = a.step;
  o.scaled = a.scaled;
  o.maxSteps = kMaxIterations;
  o.maxRejected = kMaxRejectedSteps;
  o.ftol = kFunctionTolerance;
  o.xtol = kParameterTolerance;
  o.gtol = kGradientTolerance;
  o.deadline = deadline;
  return o;
}

// The level below which the data rarely fall: the mean of their lowest fifth. A background
// started at 0 under peaks leaves the function almost 0 between them, where the Pearson
// residuals of the counts there are enormous and the solver creeps.
double LowerEnvelope(PointSpan<double> points) {
  std::vector<double> y(points.y.begin(), points.y.end());
  const size_t low = std::max<size_t>(1, y.size() / 5);
  std::nth_element(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(low - 1), y.end());
  double sum = 0.0;
  for (size_t i = 0; i < low; ++i) sum += y[i];
  return sum / static_cast<double>(low);
}

// Whether term stands alone between additive operators: a summand of the whole function.
bool IsSummand(const ParsedSelection& s, int term) {
  const size_t i = static_cast<size_t>(term);
  const bool added = term == 0 || s.ops[i] == '+';
  return added && (term + 1 == s.terms || s.ops[i + 1] == '+' || s.ops[i + 1] == '-');
}

// The start with the free amplitudes of its peak, exponential and sine summands scaled so that
// the function's span over the points meets the data's; false when that changes nothing much.
bool RescaleAmplitudes(const ModelFunction& start, PointSpan<double> points, const std::vector<int>& free,
                       std::vector<double>& block) {
  const ParsedSelection& s = start.selection;
  if (s.user || points.size() == 0) return false;
  double low = start(points.x[0]), high = low, dataLow = points.y[0], dataHigh = dataLow;
  for (size_t i = 1; i < points.size(); ++i) {
    const double f = start(points.x[i]);
    low = std::min(low, f);
    high = std::max(high, f);
    dataLow = std::min(dataLow, points.y[i]);
    dataHigh = std::max(dataHigh, points.y[i]);
  }
  const double scale = (dataHigh - dataLow) / (high - low);
  if (!(high > low) || !std::isfinite(scale) || (scale > 0.5 && scale < 2.0)) return false;
  bool scaled = false;
  for (int term = 0; term < s.terms; ++term) {
    const char code = s.codes[static_cast<size_t>(term)];
    if ((code != '5' && code != '6' && code != '7') || !IsSummand(s, term)) continue;
    for (size_t j = 0; j < free.size(); ++j) {
      if (free[j] != s.first[static_cast<size_t>(term)]) continue;
      block[j] *= scale;
      scaled = true;
    }
  }
  return scaled;
}

// The start with every free additive constant raised to the lower envelope; false when none
// rises.
bool LiftBackground(const ParsedSelection& s, const std::vector<int>& free, double envelope, std::vector<double>& block) {
  if (s.user || !(envelope > 0.0)) return false;
  bool lifted = false;
  for (int term = 0; term < s.terms; ++term) {
    const size_t i = static_cast<size_t>(term);
    if (s.codes[i] != '2' || !IsSummand(s, term)) continue;
    for (size_t j = 0; j < free.size(); ++j) {
      if (free[j] != s.first[i] || block[j] >= envelope) continue;
      block[j] = envelope;
      lifted = true;
    }
  }
  return lifted;
}

// The start an attempt begins from; false when it is the same as one already tried.
bool StartFor(From from, const ModelFunction& start, PointSpan<double> points, const std::vector<int>& free,
              double envelope, std::vector<double>& block) {
  if (from == From::Given) return true;
  const bool lifted = LiftBackground(start.selection, free, envelope, block);
  if (from == From::Lifted) return lifted;
  return RescaleAmplitudes(start, points, free, block);
}

// The first attempt that ends at a verified minimum, within the fit's time bound, or the
// lowest of all when that one fits counts poorly; its errors filled in r. None when every
// attempt fails. A solver stopped by its step cap at a point that passes the test is a
// minimum like any other.
std::optional<ModelFunction> Solve(const ModelFunction& start, PointSpan<double> points, FitWeights weights,
                                   const std::vector<int>& free, FitResult& r) {
  // Batches fit thousands of spectra on one thread: the solver's storage stays between fits.
  thread_local TrustRegionSolver solver;
  std::vector<double> initial;
  for (int k : free) initial.push_back(start.parameters[static_cast<size_t>(k)]);
  Residuals residuals(start, points, weights, free);
  std::optional<double> envelope;  // found only when an attempt lifts the background
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kMaxSolverSeconds));
  std::vector<double> best, block;
  double bestMeasure = 0.0;
  for (const Attempt& a : kAttempts) {
    if (std::chrono::steady_clock::now() >= deadline) break;
    block = initial;
    if (a.from != From::Given && !envelope) envelope = LowerEnvelope(points);
    if (!StartFor(a.from, start, points, free, envelope.value_or(0.0), block)) continue;
    const TrustReport report = solver.Solve(residuals, block, SolverOptions(a, deadline));
    const bool stopped = report.end == TrustEnd::Converged || report.end == TrustEnd::StepCap || report.end == TrustEnd::OutOfTime;
    if (!stopped || !IsMinimum(report, points)) continue;
    const double measure = ReducedMeasure(residuals.At(block.data()), points, weights, r.freeParameters);
    if (!std::isfinite(measure) || (!best.empty() && measure >= bestMeasure)) continue;
    best = block;
    bestMeasure = measure;
    r.x2After = measure;
    // The errors from this minimum's factorization while the solver still holds it.
    r.errors.fill(0.0);
    r.errorKnown.fill(false);
    if (weights != FitWeights::Poisson) FillErrors(solver, free, weights, r);
    if (weights == FitWeights::Unit || measure <= kPoorFit) break;
  }
  if (best.empty()) return std::nullopt;
  if (weights == FitWeights::Poisson) {
    if (!FactorFisherRows(start, points, free, best, solver)) return std::nullopt;
    FillErrors(solver, free, weights, r);
  }
  return residuals.At(best.data());
}

}  // namespace

bool ReadHeldLetters(std::string_view letters, int count, std::array<bool, ParameterSlots + 1>& fixed,
                     char& unknown) {
  for (const char c : letters) {
    const int k = UpCase(static_cast<uint8_t>(c)) - ParameterLetter(1) + 1;
    if (k < 1 || k > count) {
      unknown = c;
      return false;
    }
    fixed[static_cast<size_t>(k)] = true;
  }
  return true;
}

FitResult FitModel(const ModelState& model, PointSpan<double> given, const FitOptions& options) {
  FitResult r;
  r.parameters = model.ParameterTable;
  const size_t n = std::min(given.x.size(), given.y.size());
  const PointSpan<double> points{given.x.first(n), given.y.first(n)};
  r.points = static_cast<int>(n);
  // The function as the fit sees it: its selection read and any zero width replaced, as the
  // first evaluation anywhere replaces it.
  const ModelFunction start = FunctionOf(model);
  r.parameterCount = ParameterCount(model);
  if (r.parameterCount == 0) {
    r.outcome = FitOutcome::NoParameters;
    return r;
  }
  std::vector<int> free;
  for (int k = 1; k <= r.parameterCount; ++k)
    if (!options.fixed[static_cast<size_t>(k)]) free.push_back(k);
  r.freeParameters = static_cast<int>(free.size());
  if (free.empty()) {
    r.outcome = FitOutcome::NoFreeParameters;
    return r;
  }
  if (r.points <= r.freeParameters) {
    r.outcome = FitOutcome::TooFewPoints;
    return r;
  }
  if (!CheckStart(start, points, options.weights, free, r)) return r;
  r.x2Before = ReducedMeasure(start, points, options.weights, r.freeParameters);
  // Against no counts at all Pearson's sum falls with the function towards 0 and has no
  // least value: the solver would only creep down to the smallest numbers there are.
  if (options.weights != FitWeights::Unit && std::all_of(points.y.begin(), points.y.end(), [](double y) { return y == 0.0; })) {
    r.outcome = FitOutcome::NoConvergence;
    return r;
  }

  const auto fitted = Solve(start, points, options.weights, free, r);
  if (!fitted) {
    r.outcome = FitOutcome::NoConvergence;
    return r;
  }
  r.parameters = fitted->parameters;
  r.outcome = FitOutcome::Fitted;
  return r;
}

FitResult FitModel(const ModelState& model, const FitRequest& request) {
  return FitModel(model, request.Points(), request);
}

namespace {

std::string Channel(double x) { return FormatInt(RoundHalfAway(x)); }

// What went wrong, then what follows from it when anything does, in the style's words.
std::string Sentence(FitTextStyle style, std::string what, std::string_view consequence = {}) {
  if (style == FitTextStyle::Screen) what[0] = static_cast<char>(UpCase(static_cast<uint8_t>(what[0])));
  if (!consequence.empty()) what.append(style == FitTextStyle::Screen ? " : " : ": ").append(consequence);
  return what;
}

}  // namespace

std::string FitFailureText(const FitResult& r, FitTextStyle style) {
  switch (r.outcome) {
    case FitOutcome::Fitted: return {};
    case FitOutcome::NoParameters: return Sentence(style, "no parameters to fit");
    case FitOutcome::NoFreeParameters: return Sentence(style, "all parameters fixed", "nothing to fit");
    case FitOutcome::TooFewPoints:
      return Sentence(style, "too few points",
                      FormatInt(r.points) + " for " + FormatInt(r.freeParameters) + " parameters");
    case FitOutcome::NotPositive:
      return Sentence(style, "the function is not positive at chn. " + Channel(r.notPositiveX), "no fit");
    case FitOutcome::NoConvergence:
      // Key L puts the start back; a batch row simply has none.
      return Sentence(style, "no convergence", style == FitTextStyle::Screen ? "parameters kept" : "");
    case FitOutcome::BadValues:
      if (r.badParameter > 0)
        return Sentence(style, std::string("parameter ") + ParameterLetter(r.badParameter) + " is no number", "no fit");
      return Sentence(style, "the function has no value at chn. " + Channel(r.badX), "no fit");
  }
  return {};
}

FitRequest PointsRequest(const SpectrumData& s, int first, int last) {
  FitRequest q;
  for (int i = std::max(first, 1); i <= std::min<int>(last, s.PointCount); ++i) {
    q.x.push_back(s.XData[static_cast<size_t>(i)]);
    q.y.push_back(s.YData[static_cast<size_t>(i)]);
  }
  return q;
}

FitRequest RangeRequest(const SpectrumData& s, int first, int last) {
  const PointRange range = ChannelRangePoints(s, first, last);
  return PointsRequest(s, range.first, range.last);
}
