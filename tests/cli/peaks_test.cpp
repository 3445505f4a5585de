// The batch command peaks: a row per peak from the search the viewer's key P runs, the range
// and threshold, and the files that give no peaks or no search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_runner.h"
#include "common/numbers.h"
#include "peaks/peak_search.h"

namespace {

// Channels 0..399: 50 + 0.1 x, a peak of 800 at 120 with sigma 6 and one of 300 at 260 with
// sigma 10, rounded, without noise.
std::vector<std::pair<int, int>> TwoPeaks() {
  std::vector<std::pair<int, int>> points;
  for (int x = 0; x < 400; ++x) {
    // Far from its centre a peak adds practically nothing, so the tops are easy to work out: 50 +
    // 12 + 800 = 862 at 120 and 50 + 26 + 300 = 376 at 260.
    const double y = 50 + 0.1 * x + 800 * std::exp(-0.5 * std::pow((x - 120) / 6.0, 2)) +
                     300 * std::exp(-0.5 * std::pow((x - 260) / 10.0, 2));
    points.emplace_back(x, static_cast<int>(RoundHalfAway(y)));
  }
  return points;
}

void WriteSpectrum(const std::string& name, const std::vector<std::pair<int, int>>& points) {
  std::string text = "MOLVIRA\r\n";
  for (const auto& [x, y] : points) text += FormatInt(x) + " " + FormatInt(y) + "\r\n";
  WriteFile(name, text);
}

// strtod gives 0 for text that is no number, so a broken cell shows up as a wrong value and not as
// an error of its own.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

TEST(BatchPeaks, ARowPerPeakWithTheCoresFiguresInFull) {
  ScratchDir dir;
  const auto points = TwoPeaks();
  WriteSpectrum("two.vlm", points);
  const BatchRun r = RunBatch("peaks two.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "file\tchannel\theight\tsigma\tfwhm\tarea\tarea_error\tsignificance");

  std::vector<double> x, y;
  for (const auto& [px, py] : points) {
    x.push_back(px);
    y.push_back(py);
  }
  // The search is called directly on the same rounded counts, which makes its result the reference
  // for the command's rows.
  const PeakSearchResult core = SearchPeaks(PointSpan<double>{x, y});
  // The loop below indexes core.peaks, so a different number of peaks must stop the test at this
  // point.
  ASSERT_EQ(core.peaks.size(), 2u);
  const struct {
    double centre, height, sigma;
  } truth[] = {{120, 800, 6}, {260, 300, 10}};
  for (size_t k = 0; k < 2; ++k) {
    const auto f = Fields(lines[k + 1]);
    ASSERT_EQ(f.size(), 8u);
    EXPECT_EQ(f[0], "two.vlm");
    const Peak& c = core.peaks[k];
    // The order is that of the header after the file column; f[j + 1] depends on it.
    const double cells[] = {c.channel, c.height, c.sigma, c.fwhm, c.area, c.areaError, c.significance};
    // Exact equality of doubles holds only if the cells are written with enough digits to be read
    // back to the same value, for which 17 significant ones suffice.
    for (size_t j = 0; j < 7; ++j) EXPECT_EQ(Number(f[j + 1]), cells[j]) << k << " " << j;  // every digit kept
    // The tolerances grow with the peak: the centre may be off by 0.6 channels at 120 and by 1 at
    // 260.
    EXPECT_NEAR(Number(f[1]), truth[k].centre, 0.1 * truth[k].sigma);
    EXPECT_NEAR(Number(f[2]), truth[k].height, 0.05 * truth[k].height);
    EXPECT_NEAR(Number(f[3]), truth[k].sigma, 0.1 * truth[k].sigma);
    // For a Gaussian the full width at half maximum is 2 sqrt(2 ln 2), about 2.355, times sigma.
    EXPECT_NEAR(Number(f[4]) / Number(f[3]), 2 * std::sqrt(2 * std::log(2)), 1e-9);
    // Within 3 sigma: 99.73 % of height x sigma x sqrt(2 pi).
    EXPECT_NEAR(Number(f[5]), 0.9973 * truth[k].height * truth[k].sigma * std::sqrt(2 * M_PI),
                0.05 * truth[k].height * truth[k].sigma * 2.5);
    EXPECT_GE(Number(f[7]), 5);
  }
}

TEST(BatchPeaks, TheRangeTheThresholdTheEnergyColumnAndJson) {
  ScratchDir dir;
  WriteSpectrum("two.vlm", TwoPeaks());
  const BatchRun ranged = RunBatch("peaks --range 200 399 two.vlm");
  ASSERT_EQ(ranged.code, 0) << ranged.err;
  const auto lines = Lines(ranged.out);
  ASSERT_EQ(lines.size(), 2u) << ranged.out;
  EXPECT_NEAR(Number(Fields(lines[1])[1]), 260, 1);

  // A threshold above the second peak's significance leaves the first.
  const BatchRun all = RunBatch("peaks two.vlm");
  const double second = Number(Fields(Lines(all.out).at(2))[7]), first = Number(Fields(Lines(all.out).at(1))[7]);
  // The threshold is taken halfway between the two significances, which separates the peaks only
  // if the first is the stronger one.
  ASSERT_LT(second, first);
  const BatchRun strict = RunBatch("peaks --threshold " + FormatFixed((first + second) / 2, 3) + " two.vlm");
  ASSERT_EQ(Lines(strict.out).size(), 2u) << strict.out;
  EXPECT_NEAR(Number(Fields(Lines(strict.out)[1])[1]), 120, 1);

  // The program's own files hold no calibration: the column is there, its cells empty.
  const BatchRun energy = RunBatch("peaks --energy --format json two.vlm");
  ASSERT_EQ(energy.code, 0) << energy.err;
  const auto rows = Lines(energy.out);
  // The brackets of the array stand on lines of their own, with one object per peak between them.
  ASSERT_EQ(rows.size(), 4u) << energy.out;
  EXPECT_EQ(rows[0], "[");
  for (size_t k : {1, 2}) {
    // rfind with start 0 can match only at the beginning, so this tests the prefix without
    // searching the rest of the row.
    EXPECT_EQ(rows[k].rfind(" {\"file\": \"two.vlm\", \"channel\": ", 0), 0u) << rows[k];
    // The closing brace in the pattern also makes the energy the last key. A missing value is null
    // in JSON, not 0 or an empty string.
    EXPECT_NE(rows[k].find("\"energy_keV\": null}"), std::string::npos) << rows[k];
  }
}

TEST(BatchPeaks, NoPeaksIsSaidAndNoSearchFailsWhileTheOtherFilesGoOn) {
  ScratchDir dir;
  std::vector<std::pair<int, int>> line, flat, zeros;
  for (int x = 0; x < 100; ++x) {
    line.emplace_back(x, 20 + x);
    flat.emplace_back(x, 9);
    zeros.emplace_back(x, 0);
  }
  WriteSpectrum("line.vlm", line);
  WriteSpectrum("flat.vlm", flat);
  // All zeros are also all the same, so the more specific reason has to win over the one given for
  // flat.vlm.
  WriteSpectrum("zeros.vlm", zeros);
  // The middle count stands out clearly, but three points are too few for the search to judge a
  // width.
  WriteSpectrum("three.vlm", {{1, 5}, {2, 50}, {3, 5}});
  WriteSpectrum("one.vlm", {{1, 5}});
  WriteSpectrum("two.vlm", TwoPeaks());
  const BatchRun r = RunBatch("peaks line.vlm flat.vlm zeros.vlm three.vlm one.vlm missing.vlm two.vlm");
  // One failed input is enough for code 1, even though two.vlm still gives its two rows.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(Lines(r.out).size(), 3u) << r.out;
  EXPECT_EQ(r.err,
            "veldmark: line.vlm: no peak reaches the threshold\n"
            "veldmark: flat.vlm: all counts are the same\n"
            "veldmark: zeros.vlm: all counts are 0\n"
            "veldmark: three.vlm: too few points for the peak width\n"
            "veldmark: one.vlm: too few points for the peak width\n"
            "veldmark: missing.vlm: no such file\n");
  const BatchRun none = RunBatch("peaks line.vlm flat.vlm");
  EXPECT_EQ(none.code, 0);  // a search that ran and found nothing is no failure
  // The header is written even when no row follows, so a reader of the table finds its columns in
  // any case.
  EXPECT_EQ(none.out, "file\tchannel\theight\tsigma\tfwhm\tarea\tarea_error\tsignificance\n");
}

TEST(BatchPeaks, AThresholdThatIsNoPositiveNumberIsBadUsage) {
  ScratchDir dir;
  WriteSpectrum("two.vlm", TwoPeaks());
  // nan and inf are numbers to strtod, so reading them without an error is not enough. A nan also
  // slips through a plain test for <= 0, as its comparisons are false.
  for (const char* t : {"0", "-1", "nan", "inf", "x"}) {
    const BatchRun r = RunBatch(std::string("peaks --threshold ") + t + " two.vlm");
    EXPECT_EQ(r.code, 2) << t;
    // Not even the header appears: the threshold is refused before any output begins.
    EXPECT_EQ(r.out, "") << t;
    EXPECT_NE(r.err.find("usage: veldmark peaks"), std::string::npos) << t;
  }
}

}  // namespace
