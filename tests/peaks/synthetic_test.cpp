// The peak search on 200 synthetic spectra (numpy Poisson draws) scored by
// bench/peaks_scipy.py, which makes them, knows their peaks, and runs scipy's find_peaks on
// them beside the program: found >= 95 % of the peaks of expected significance >= 7, at most
// one false peak per 20 spectra, centroids within 0.5 sigma. Both with the peak width given
// and with it estimated.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peaks/peak_search.h"

namespace {

const char* const kPython = "/usr/bin/python3";

// A fresh folder, removed with what it holds at the end.
struct TemporaryFolder {
  std::filesystem::path path;
  TemporaryFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "veldmark-peaks-XXXXXX").string();
    if (mkdtemp(name.data()) != nullptr) path = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

bool Succeeds(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST(SyntheticSpectra, SearchAgainstTruthAndScipy) {
  if (!Succeeds(std::string(kPython) + " -c 'import numpy, scipy' 2>/dev/null"))
    GTEST_SKIP() << "numpy or scipy is not installed for " << kPython;
  TemporaryFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string script = std::string(VELDMARK_SOURCE) + "/bench/peaks_scipy.py";
  const std::string counts = (folder.path / "counts.txt").string(), truth = (folder.path / "truth.json").string();
  ASSERT_TRUE(Succeeds(std::string(kPython) + " " + script + " --make " + counts + " " + truth));
  std::ifstream in(counts);
  std::ofstream given(folder.path / "width_given.txt"), estimated(folder.path / "width_estimated.txt");
  std::string line;
  int spectra = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double sigma = 0, v = 0;
    fields >> sigma;
    std::vector<double> x, y;
    while (fields >> v) {
      x.push_back(static_cast<double>(y.size()));
      y.push_back(v);
    }
    for (auto [out, options] : {std::pair{&given, PeakSearchOptions{5, sigma}}, std::pair{&estimated, PeakSearchOptions{}}}) {
      const PeakSearchResult r = SearchPeaks(PointSpan<double>{x, y}, options);
      for (const Peak& p : r.peaks) *out << p.channel << ' ' << p.sigma << ' ' << p.significance << ' ';
      *out << '\n';
    }
    ++spectra;
  }
  given.close();
  estimated.close();
  ASSERT_EQ(spectra, 200);
  const std::string check = std::string(kPython) + " " + script + " --check " + counts + " " + truth + " " +
                            (folder.path / "width_given.txt").string() + " " +
                            (folder.path / "width_estimated.txt").string();
  EXPECT_TRUE(Succeeds(check)) << check;
}

}  // namespace
