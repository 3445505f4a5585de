// The program's fits against scipy's least_squares on the same residuals (bench/fit_scipy.py,
// which writes the model function anew): six models, Pearson weights, noisy counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "model/model_of.h"
#include "fit/scipy_support.h"
#include "fit/model_fit.h"
#include "model/function.h"

namespace {

// Makes noisy data from each problem's true parameters, fits them from a displaced start and
// gathers data, start and result in one JSON array. The script runs once, after the last fit, and
// its exit status is the verdict on them all. One random engine serves the whole table in order,
// so a problem added or changed in the middle alters the noise of those after it.
struct Problem {
  const char* name;
  const char* selection;
  std::vector<double> truth, start;
  // Numbers count from 1, so {2} holds the second value listed. A held parameter keeps its start
  // value, so start and truth must agree there.
  std::vector<int> fixed;
  double first, last;  // channels, step 1
  bool realCounts;     // the function's values scattered by 10 %, not whole counts
};

TEST(FitAgainstScipy, SixModelsAgree) {
  if (!HasScipy())
    GTEST_SKIP() << "scipy is not installed for " << kPython;
  const Problem problems[] = {
      {"Gaussian + constant", "6+2", {800, 50, 7, 30}, {700, 48, 8, 25}, {}, 1, 100, false},
      {"two Gaussians + linear", "6+6+3", {500, 60, 8, 300, 140, 12, 0.2, -100}, {450, 62, 9, 320, 138, 11, 0.25, -90},
       {}, 1, 200, false},
      {"exponential, B held", "5", {1000, 0, -40}, {800, 0, -30}, {2}, 0, 150, false},
      {"sinusoid + constant", "7+2", {50, 0.1, 1, 100}, {45, 0.101, 0.9, 95}, {}, 1, 150, false},
      {"user function 2, B held", "U02", {4, 1}, {3.5, 1}, {2}, 0, 15, true},
      {"five Gaussians", "6+6+6+6+6",
       {300, 50, 10, 450, 130, 11, 600, 210, 12, 500, 290, 13, 700, 370, 14},
       {280, 52, 11, 430, 128, 10, 620, 212, 13, 480, 288, 12, 720, 372, 15}, {}, 1, 420, false},
  };
  std::mt19937_64 engine(16);
  std::string json = "[\n";
  for (const Problem& pr : problems) {
    ModelState truth = ModelOf(pr.selection, {});
    for (size_t k = 0; k < pr.truth.size(); ++k) truth.ParameterTable[k + 1] = pr.truth[k];
    ModelState start = truth;
    for (size_t k = 0; k < pr.start.size(); ++k) start.ParameterTable[k + 1] = pr.start[k];
    FitRequest q;
    // Both ends are included: 1 to 100 gives 100 points.
    for (double x = pr.first; x <= pr.last; ++x) {
      const double f = EvaluateModel(truth, x);
      // Whole counts scatter by sqrt(f), about 10 where f is 100, and a draw below zero becomes 0.
      const double y = pr.realCounts ? f * (1 + 0.1 * Normal(engine)) : std::max(0.0, std::round(f + std::sqrt(f) * Normal(engine)));
      q.x.push_back(x);
      q.y.push_back(y);
    }
    for (int k : pr.fixed) q.fixed[static_cast<size_t>(k)] = true;
    // The weights are left at the request's default, which the "pearson" written into the JSON has
    // to match.
    const FitResult r = FitModel(start, q);
    ASSERT_EQ(r.outcome, FitOutcome::Fitted) << pr.name;
    const std::vector<double> fitted(r.parameters.begin() + 1, r.parameters.begin() + 1 + r.parameterCount);
    std::string fixed;
    for (int k : pr.fixed) fixed += (fixed.empty() ? "" : ", ") + std::to_string(k);
    // Comparing addresses finds the first problem, which takes no comma before it; this works only
    // while pr is a reference into the array.
    json += std::string(&pr == problems ? "" : ",\n") + "{\"name\": \"" + pr.name + "\", \"selection\": \"" +
            pr.selection + "\", \"weights\": \"pearson\", \"start\": " + Numbers(pr.start) + ", \"fixed\": [" + fixed +
            "], \"x\": " + Numbers(q.x) + ", \"y\": " + Numbers(q.y) + ", \"parameters\": " + Numbers(fitted) +
            ", \"x2\": " + Number(r.x2After) + "}";
  }
  json += "\n]\n";
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("veldmark-fit-problems-" + std::to_string(getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, so the text is on file before the
  // script reads it.
  std::ofstream(file) << json;
  const std::string command = std::string(kPython) + " " + VELDMARK_SOURCE + "/bench/fit_scipy.py --check " + file.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::filesystem::remove(file);
}

}  // namespace
