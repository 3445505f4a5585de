// NIST's reference problems Gauss1..3 with unit weights: the certified parameters, their
// standard deviations and the residual sum of squares, from both of NIST's starts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_of.h"
#include "fit/model_fit.h"

namespace {

// Fits each data set twice, once from either start, and compares in the reference's own
// parameters. The reference writes its exponential and Gaussians differently from the program, so
// a start is converted on the way into FitModel and the fitted values and errors are converted
// back on the way out. The two conversions have to stay inverse to each other.
struct Reference {
  std::array<std::array<double, 2>, 8> starts{};  // b1..b8, start 1 and start 2
  std::array<double, 8> certified{}, deviations{};
  double rss = 0;
  std::vector<double> x, y;
};

// NIST's layout: b1..b8 with both starts, value and deviation in lines 41-48, the residual
// sum of squares in line 50, "y x" in lines 61-310.
Reference Read(const std::string& name) {
  // A file that does not open leaves the Reference empty, which the check for 250 points then
  // stops on.
  std::ifstream in(std::string(VELDMARK_FIXTURES) + "/nist/" + name);
  Reference r;
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::istringstream f(line);
    if (n >= 41 && n <= 48) {
      std::string b, eq;
      const size_t i = static_cast<size_t>(n - 41);
      f >> b >> eq >> r.starts[i][0] >> r.starts[i][1] >> r.certified[i] >> r.deviations[i];
    } else if (n == 50) {
      r.rss = std::stod(line.substr(line.find(':') + 1));
    } else if (n >= 61 && n <= 310) {
      double x, y;
      f >> y >> x;
      r.x.push_back(x);
      r.y.push_back(y);
    }
  }
  return r;
}

double Relative(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

TEST(NistGauss, CertifiedValuesFromBothStarts) {
  for (const char* name : {"Gauss1.dat", "Gauss2.dat", "Gauss3.dat"}) {
    const Reference ref = Read(name);
    ASSERT_EQ(ref.x.size(), 250u) << name;
    for (int start = 0; start < 2; ++start) {
      const auto b = [&](int i) { return ref.starts[static_cast<size_t>(i - 1)][static_cast<size_t>(start)]; };
      // b1*exp(-b2 x) + b3*exp(-(x-b4)^2/b5^2) + b6*exp(-(x-b7)^2/b8^2) as 5+6+6 with B = 0.
      const ModelState m = ModelOf("5+6+6", {b(1), 0, -1 / b(2), b(3), b(4), b(5) / std::sqrt(2.0), b(6), b(7),
                                               b(8) / std::sqrt(2.0)});
      FitRequest q;
      q.x = ref.x;
      q.y = ref.y;
      q.weights = FitWeights::Unit;
      // The reference function has nothing to match B, so it stays at 0; nine parameters less this
      // one leave the 8 free ones.
      q.fixed[2] = true;
      const FitResult r = FitModel(m, q);
      ASSERT_EQ(r.outcome, FitOutcome::Fitted) << name << " start " << start + 1;
      EXPECT_EQ(r.freeParameters, 8);
      const auto& p = r.parameters;
      const auto& e = r.errors;
      // Parameters count from 1, and p[2] is passed over as the held B.
      const std::array<double, 8> values = {p[1], -1 / p[3], p[4], p[5], p[6] * std::sqrt(2.0), p[7], p[8],
                                            p[9] * std::sqrt(2.0)};
      const double b2 = values[1];
      // With b2 = -1/C the derivative by C is 1/C^2 = b2^2, so C = -100 with error 2 gives b2 an
      // error of 0.0002.
      const std::array<double, 8> deviations = {e[1], e[3] * b2 * b2, e[4], e[5], e[6] * std::sqrt(2.0), e[7], e[8],
                                                e[9] * std::sqrt(2.0)};
      for (size_t i = 0; i < 8; ++i) {
        EXPECT_LT(Relative(values[i], ref.certified[i]), 1e-6) << name << " start " << start + 1 << " b" << i + 1;
        EXPECT_LT(Relative(deviations[i], ref.deviations[i]), 1e-4) << name << " start " << start + 1 << " b" << i + 1;
      }
      EXPECT_EQ(p[2], 0.0);
      EXPECT_FALSE(r.errorKnown[2]);
      // x2After is per degree of freedom, so 250 points less 8 free parameters turn it back into a
      // plain sum.
      EXPECT_LT(Relative(r.x2After * (250 - 8), ref.rss), 1e-8) << name << " start " << start + 1;
    }
  }
}

}  // namespace
