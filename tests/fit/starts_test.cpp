// The program's fit from many starts against scipy's least_squares from the same ones
// (bench/fit_scipy.py --starts): wherever scipy's lm reaches a verified minimum the program
// must reach one no higher, and no fit it reports may be anything but a minimum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/model_of.h"
#include "fit/model_fit.h"
#include "fit/scipy_support.h"
#include "model/function.h"

namespace {

// What each parameter of a model is, for drawing starts around the truth.
enum Role : char { Amplitude = 'a', Centre = 'c', Width = 'w', Background = 'b', Other = 'o' };

struct Family {
  const char* name;
  const char* selection;
  std::vector<double> truth;
  std::string roles;  // one Role a parameter
  std::vector<int> fixed;
  double first, last;  // channels, step 1
  bool realCounts;     // the function's values scattered by 10 %, not whole counts
};

// A start about the truth: amplitudes and widths x0.5..2, centres within two widths, the
// background often at 0, and now and then every amplitude off by up to a factor 1000.
std::vector<double> DrawStart(const Family& f, std::mt19937_64& engine) {
  std::vector<double> start = f.truth;
  const bool far = Uniform(engine) < 0.2, noBackground = Uniform(engine) < 0.4;
  const double amplitudeFactor = std::pow(10.0, 6 * Uniform(engine) - 3);
  for (size_t k = 0; k < start.size(); ++k) {
    const double factor = std::pow(2.0, 2 * Uniform(engine) - 1);  // 0.5..2, even in log
    switch (f.roles[k]) {
      case Amplitude: start[k] *= far ? amplitudeFactor : factor; break;
      case Width: start[k] *= factor; break;
      case Centre: start[k] += (4 * Uniform(engine) - 2) * std::fabs(f.truth[k + 1]); break;
      case Background: start[k] = noBackground ? 0.0 : start[k] * factor; break;
      default: start[k] *= 1 + 0.01 * (2 * Uniform(engine) - 1); break;
    }
  }
  return start;
}

const char* OutcomeName(FitOutcome o) {
  switch (o) {
    case FitOutcome::Fitted: return "fitted";
    case FitOutcome::NoConvergence: return "noconv";
    default: return "refused";
  }
}

TEST(FitFromManyStarts, NeverHigherThanScipysLmAndNeverAFalseFit) {
#ifdef VELDMARK_SANITIZED
  // The tries share a bound of 1 s of solving, which the sanitizers' slowness meets on the
  // hardest starts: the counts would measure the build, not the fit.
  GTEST_SKIP() << "the fit's time bound does not fit a sanitizer build";
#endif
  if (!HasScipy()) GTEST_SKIP() << "scipy is not installed for " << kPython;
  const Family families[] = {
      {"Gaussian + constant", "6+2", {800, 50, 7, 30}, "acwb", {}, 1, 100, false},
      {"Gaussian + constant, D held", "6+2", {800, 50, 7, 30}, "acwo", {4}, 1, 100, false},
      {"Gaussian + constant, part", "6+2", {800, 50, 7, 30}, "acwb", {}, 35, 80, false},
      {"6+6+2", "6+6+2", {500, 60, 8, 300, 140, 12, 40}, "acwacwb", {}, 1, 200, false},
      {"five Gaussians", "6+6+6+6+6", {300, 50, 10, 450, 130, 11, 600, 210, 12, 500, 290, 13, 700, 370, 14},
       "acwacwacwacwacw", {}, 1, 420, false},
      {"exponential, B held", "5", {1000, 0, -40}, "aoo", {2}, 0, 150, false},
      {"sinusoid + constant", "7+2", {50, 0.1, 1, 100}, "aoob", {}, 1, 150, false},
      {"user function 1", "U01", {3, 10}, "wo", {}, 0, 20, true},
      {"user function 2, B held", "U02", {4, 1}, "ao", {2}, 0, 15, true},
      {"user function 3, A held", "U03", {3, 0.5}, "oa", {1}, 1, 20, true},
      {"user function 4", "U04", {4}, "a", {}, 0, 15, true},
  };
  constexpr int kStartsEach = 100;
  std::mt19937_64 engine(22);
  std::string json = "[\n";
  int count = 0;
  for (const Family& f : families) {
    ModelState truth = ModelOf(f.selection, {});
    for (size_t k = 0; k < f.truth.size(); ++k) truth.ParameterTable[k + 1] = f.truth[k];
    FitRequest q;
    for (double x = f.first; x <= f.last; ++x) {
      const double v = EvaluateModel(truth, x);
      q.x.push_back(x);
      q.y.push_back(f.realCounts ? v * (1 + 0.1 * Normal(engine)) : std::max(0.0, std::round(v + std::sqrt(v) * Normal(engine))));
    }
    for (int k : f.fixed) q.fixed[static_cast<size_t>(k)] = true;
    std::string fixed;
    for (int k : f.fixed) fixed += (fixed.empty() ? "" : ", ") + std::to_string(k);
    for (int s = 0; s < kStartsEach; ++s) {
      const std::vector<double> start = DrawStart(f, engine);
      ModelState m = truth;
      for (size_t k = 0; k < start.size(); ++k) m.ParameterTable[k + 1] = start[k];
      const FitResult r = FitModel(m, q);
      const std::vector<double> fitted(r.parameters.begin() + 1, r.parameters.begin() + 1 + static_cast<long>(start.size()));
      json += std::string(count++ ? ",\n" : "") + "{\"name\": \"" + f.name + "\", \"selection\": \"" + f.selection +
              "\", \"weights\": \"pearson\", \"start\": " + Numbers(start) + ", \"fixed\": [" + fixed +
              "], \"x\": " + Numbers(q.x) + ", \"y\": " + Numbers(q.y) + ", \"outcome\": \"" + OutcomeName(r.outcome) +
              "\", \"parameters\": " + Numbers(fitted) + ", \"x2\": " + Number(r.x2After) + "}";
    }
  }
  json += "\n]\n";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("veldmark-fit-starts-" + std::to_string(getpid()) + ".json");
  std::ofstream(file) << json;
  const std::string command =
      std::string(kPython) + " " + VELDMARK_SOURCE + "/bench/fit_scipy.py --starts " + file.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::filesystem::remove(file);
}

}  // namespace
