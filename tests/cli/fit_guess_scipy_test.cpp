// fit --guess against scipy on 400 synthetic spectra of one and two peaks (bench/guess_scipy.py
// draws them and fits each from its true parameters): the fit from the peak search's start
// must reach scipy's chi-square in at least 98 % of them.
//
// "Reach": the program's chi-square sum (f - y)^2 / f, not divided by the degrees of freedom,
// at most scipy's times 1 + 1e-6. Both solvers stop at a gradient of about 1e-15, so at one
// minimum the sums agree to some 1e-9; 1e-6 leaves room for rounding in 4,096 terms and none
// for a neighbouring minimum, which differs by a whole unit or more. A lower sum counts as
// reached: the search then found a peak the truth's fit has not (it cannot be the same model).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/guessed_fit.h"

namespace {

const char* const kPython = "/usr/bin/python3";
constexpr double Tolerance = 1e-6;

bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

struct Spectrum {
  int peaks = 0;
  double scipyX2 = 0;
  FitRequest request;
};

std::vector<Spectrum> ReadSpectra(const std::filesystem::path& file) {
  std::vector<Spectrum> spectra;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Spectrum s;
    fields >> s.peaks >> s.scipyX2;
    for (double v = 0; fields >> v;) {
      s.request.x.push_back(static_cast<double>(s.request.y.size()));
      s.request.y.push_back(v);
    }
    spectra.push_back(std::move(s));
  }
  return spectra;
}

// The chi-square sum of the fit as fit --guess makes it; -1 where there is no start or no fit.
double GuessedX2(const FitRequest& request) {
  ModelState m;
  const GuessedFit g = FitFromPeaks(m, request);
  if (!g.failure.empty() || g.fit.outcome != FitOutcome::Fitted) return -1;
  return g.fit.x2After * (g.fit.points - g.fit.freeParameters);
}

TEST(FitGuessAgainstScipy, ReachesTheTruthsChiSquareInAtLeast98Percent) {
#ifdef VELDMARK_SANITIZED
  // Each fit has 1 s of solving; the 4,096-channel spectra under a sanitizer's slowness on a
  // busy machine run into it, and the count would measure the build, not the start.
  GTEST_SKIP() << "the fit's time bound does not fit a sanitizer build";
#endif
  if (!Succeeds(std::string(kPython) + " -c 'import numpy, scipy' 2>/dev/null"))
    GTEST_SKIP() << "numpy or scipy is not installed for " << kPython;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("veldmark-guess-spectra-" + std::to_string(getpid()) + ".txt");
  ASSERT_TRUE(Succeeds(std::string(kPython) + " " + VELDMARK_SOURCE + "/bench/guess_scipy.py " + file.string()));
  const std::vector<Spectrum> spectra = ReadSpectra(file);
  std::filesystem::remove(file);
  ASSERT_EQ(spectra.size(), 400u);
  int reached = 0;
  std::string missed;
  for (size_t i = 0; i < spectra.size(); ++i) {
    const Spectrum& s = spectra[i];
    const double x2 = GuessedX2(s.request);
    if (x2 >= 0 && x2 <= s.scipyX2 * (1 + Tolerance)) {
      ++reached;
    } else {
      char text[128];
      std::snprintf(text, sizeof text, "  #%zu: %zu channels, %d peaks, x2 %.6g, scipy %.6g\n", i, s.request.x.size(),
                    s.peaks, x2, s.scipyX2);
      missed += text;
    }
  }
  std::printf("fit --guess reached scipy's chi-square in %d of %zu spectra\n%s", reached, spectra.size(),
              missed.c_str());
  EXPECT_GE(100 * reached, 98 * static_cast<int>(spectra.size())) << missed;
}

}  // namespace
