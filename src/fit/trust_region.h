#pragma once
// A trust-region least-squares solver, min |r(x)|^2, with MINPACK's rules: the Jacobian
// factored by QR with column pivoting each iteration, the trust radius grown and shrunk by
// the ratio of actual to predicted reduction, parameters scaled by the Jacobian's column
// norms (never shrinking) or not at all, and the tests on the relative reduction (ftol), the
// relative step (xtol) and the gradient's cosine with the residuals (gtol). The step is
// Levenberg-Marquardt's or Powell's dogleg within the radius, or Marquardt's damped step,
// whose damping itself is adapted by Nielsen's rule instead of a radius: divided by up to 3
// after a good step, doubled, then doubled again, after each bad one. A point where the
// residuals cannot be formed is a rejected step: the radius shrinks (the damping grows) and
// the solver tries again.
//
// Its storage grows with the largest problem it has solved and is kept: a solver reused
// across fits allocates nothing once it has seen their size.
#include <chrono>
#include <span>
#include <vector>

#include <Eigen/Dense>

#include "fit/pivoted_qr.h"

// What the solver minimizes: ResidualCount() residuals of the parameters.
class ResidualFunction {
 public:
  virtual ~ResidualFunction() = default;
  virtual int ResidualCount() const = 0;
  // The residuals at x, and their Jacobian (column-major, ResidualCount() x x.size()) when
  // jacobian is not empty; false when they have no usable value there.
  virtual bool Evaluate(std::span<const double> x, std::span<double> residuals, std::span<double> jacobian) const = 0;
};

enum class TrustStep { LevenbergMarquardt, Dogleg, Damped };

struct TrustRegionOptions {
  TrustStep step = TrustStep::LevenbergMarquardt;
  bool scaled = true;  // D = the column norms (Damped: those at each step); else D = 1
  int maxSteps = 200;  // trial steps, taken or rejected
  int maxRejected = 50;  // steps in a row without a usable value
  double ftol = 1e-10, xtol = 1e-10, gtol = 0.0;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

enum class TrustEnd {
  Converged,   // a tolerance met
  StepCap,     // maxSteps taken
  OutOfTime,   // the deadline passed
  Rejected,    // maxRejected steps in a row had no usable value
  NoValue,     // none at the start, or no Jacobian at the end
};

struct TrustReport {
  TrustEnd end = TrustEnd::NoValue;
  int steps = 0;
  double residualNorm = 0.0;
  // max over the nonzero columns of |J_j . r| / (|J_j| |r|) at the end point; 0 when r = 0
  double gradientCosine = 0.0;
};

class TrustRegionSolver {
 public:
  // Moves x from its start towards a minimum. Unless the end is Rejected or NoValue, the
  // residuals and the factorization below are those at the final x.
  TrustReport Solve(const ResidualFunction& f, std::span<double> x, const TrustRegionOptions& options);

  std::span<const double> Residuals() const { return {residuals_.data(), static_cast<size_t>(m_)}; }
  // J P = Q R at the final x: R in the upper triangle of the first n rows.
  ColumnMajor Factor() { return {jacobian_.data(), m_, n_}; }
  std::span<const int> Pivots() const { return {pivots_.data(), static_cast<size_t>(n_)}; }
  std::span<const double> ColumnNorms() const { return {columnNorms_.data(), static_cast<size_t>(n_)}; }

  // The factorization of an m x n Jacobian that fill writes (column-major); false when fill
  // does. The factorization is then this one's, for what reads Factor().
  template <typename Fill>
  bool FactorJacobian(int m, int n, Fill fill) {
    Size(m, n);
    if (!fill(std::span<double>(jacobian_.data(), static_cast<size_t>(m) * static_cast<size_t>(n)))) return false;
    Factorize();
    return true;
  }

 private:
  // The state of the trust region: |r| and |D x| at x, the radius delta, the damping par,
  // and the damped step's factor for its next bad step.
  struct Region {
    double fnorm = 0.0, xnorm = 0.0, delta = 0.0, par = 0.0, growth = 2.0;
  };
  // A trial step: |D step|, |r| there, the actual relative reduction, its ratio to the
  // predicted one and the predicted directional derivative.
  struct Outcome {
    double pnorm = 0.0, fnorm = 0.0, actred = 0.0, ratio = 0.0, dirder = 0.0;
  };
  struct Prediction {
    double prered, dirder;
  };

  void Size(int m, int n);
  // D for this iteration from the column norms just formed.
  void Scale(const TrustRegionOptions& o, int iteration);
  // The step within the region into step_.
  void TrialStep(const TrustRegionOptions& o, Region& g);
  // The relative reduction the linear model predicts for step_.
  Prediction Predict(const TrustRegionOptions& o, const Region& g, double pnorm);
  // The radius or the damping after a trial step.
  static void Adapt(const TrustRegionOptions& o, Region& g, const Outcome& t);
  void FormNormalEquations();
  void SolveNormalEquations(std::span<const double> diag, double par, std::span<double> step);
  // Factors the Jacobian in place, R complete in its upper triangle.
  void Factorize();
  // The same, with Q^T r formed on the way.
  void FactorAt();
  double GradientCosine(double fnorm) const;

  int m_ = 0, n_ = 0;
  std::vector<double> jacobian_, residuals_, trialResiduals_, qtf_, work_;
  std::vector<double> diag_, firstNorms_, dampingNorms_, columnNorms_, rDiagonal_, step_, trial_, scratch_;
  std::vector<int> pivots_;
  Eigen::MatrixXd jacobianCopy_, normal_, damped_;
  Eigen::VectorXd gradient_, model_;
  Eigen::LLT<Eigen::MatrixXd, Eigen::Upper> llt_;
};
