// The peak search on spectra made here from their formula, where every figure is known.
#include "peaks/peak_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Builds noise-free counts from a straight line plus Gaussians, runs SearchPeaks on them and
// compares the reported centroid, width, height, area and background with the figures that went
// in. Make works the formula out over the point number and lets its caller map that number to X,
// so the same counts can be laid over an even or uneven channel scale. The tolerances are mostly
// shares of sigma, height or area. A closing table feeds in bad or peakless data and checks the
// status that comes back.
struct Gaussian {
  double height, centre, sigma;
};

struct Spectrum {
  std::vector<double> x, y;
  PointSpan<double> points() const { return {x, y}; }
};

// Channels 0..n-1 (or x = xOf(i)), counts: the straight background plus the Gaussians, no noise.
template <typename XOf>
Spectrum Make(int n, double level, double slope, const std::vector<Gaussian>& peaks, XOf xOf) {
  Spectrum s;
  for (int i = 0; i < n; ++i) {
    // Background and Gaussians depend on the point number i, not on xOf(i). Centre and sigma are
    // therefore in points, and a test with stretched X has to convert them before it compares.
    double y = level + slope * i;
    for (const Gaussian& g : peaks) y += g.height * std::exp(-0.5 * std::pow((i - g.centre) / g.sigma, 2));
    s.x.push_back(xOf(i));
    s.y.push_back(y);
  }
  return s;
}
Spectrum Make(int n, double level, double slope, const std::vector<Gaussian>& peaks) {
  return Make(n, level, slope, peaks, [](int i) { return static_cast<double>(i); });
}

TEST(PeakSearch, LonePeakOnASlope) {
  const Gaussian g{500, 200.3, 6};
  const Spectrum s = Make(420, 100, 0.2, {g});
  // 0 leaves the width to be estimated and 6 gives the true one; both have to meet the same
  // tolerances.
  for (double expected : {0.0, 6.0}) {
    const PeakSearchResult r = SearchPeaks(s.points(), {5, expected});
    ASSERT_EQ(r.status, PeakSearchStatus::Found) << expected;
    ASSERT_EQ(r.peaks.size(), 1u) << expected;
    const Peak& p = r.peaks[0];
    // The centre 200.3 lies between two points: reporting just the highest point, 200, would be
    // 0.3 off and fail.
    EXPECT_NEAR(p.channel, g.centre, 0.05);
    EXPECT_NEAR(p.index, g.centre, 0.05);
    EXPECT_NEAR(p.sigma, g.sigma, 0.05 * g.sigma);
    // Compared with the reported sigma, not the true one, so 1e-9 tests only the relation between
    // the two figures, fwhm = 2.355 sigma.
    EXPECT_NEAR(p.fwhm, 2 * std::sqrt(2 * std::log(2.0)) * p.sigma, 1e-9);
    EXPECT_NEAR(p.height, g.height, 0.05 * g.height);
    // 99.73 % of the Gaussian's area lies within 3 sigma.
    const double area = 0.9973 * g.height * g.sigma * std::sqrt(2 * std::numbers::pi);
    EXPECT_NEAR(p.area, area, 0.03 * area);
    // The square root of the area, about 87 for 7500 counts, is the counting error of the peak
    // alone. The background taken off adds its own variance, so the error has to be larger.
    EXPECT_GT(p.areaError, std::sqrt(p.area));
    EXPECT_GT(p.significance, 5);
    // The background under the peak: the straight line, within 2 %.
    ASSERT_EQ(r.background.size(), s.y.size());
    // Point 200 lies right under the peak, while 100 and 300 are more than 16 sigma away on the
    // bare line.
    for (int i : {100, 200, 300}) EXPECT_NEAR(r.background[static_cast<size_t>(i)], 100 + 0.2 * i, 2 + 0.02 * i) << i;
  }
}

TEST(PeakSearch, ClosePeaksStayApartAndComeInChannelOrder) {
  // Two peaks 3 sigma apart, one of half the height, and one far off; the search reports them
  // by channel. (Of three peaks 3 sigma apart the filter loses the middle one between the
  // other two's flanks.)
  const std::vector<Gaussian> peaks{{800, 150, 5}, {400, 165, 5}, {400, 320, 5}};
  const Spectrum s = Make(420, 50, 0, peaks);
  const PeakSearchResult r = SearchPeaks(s.points());
  ASSERT_EQ(r.peaks.size(), peaks.size());
  // Pairing by k relies on the channel order. The first two centres are 15 points apart and the
  // tolerance is 2.5, so a swapped pair cannot pass.
  for (size_t k = 0; k < peaks.size(); ++k) EXPECT_NEAR(r.peaks[k].channel, peaks[k].centre, 0.5 * 5) << k;
}

TEST(PeakSearch, ChannelsOfAnyStepAreMappedOntoX) {
  const Gaussian g{400, 120.4, 4};
  // Step 2: every X figure doubles, the counts figures stay.
  const Spectrum even = Make(300, 80, 0, {g}, [](int i) { return 10.0 + 2.0 * i; });
  // The expected width is in X units: sigma 4 points at step 2 makes 8.
  const PeakSearchResult r = SearchPeaks(even.points(), {5, 8.0});
  ASSERT_EQ(r.peaks.size(), 1u);
  EXPECT_NEAR(r.peaks[0].channel, 10 + 2 * g.centre, 0.1);
  EXPECT_NEAR(r.peaks[0].index, g.centre, 0.05);
  EXPECT_NEAR(r.peaks[0].sigma, 2 * g.sigma, 0.1 * g.sigma);
  EXPECT_NEAR(r.peaks[0].height, g.height, 0.05 * g.height);
  // A step that grows: the centroid sits on the line between the two points around it.
  auto xOf = [](int i) { return i + 0.002 * i * i; };
  const Spectrum uneven = Make(300, 80, 0, {g}, xOf);
  const PeakSearchResult u = SearchPeaks(uneven.points());
  ASSERT_EQ(u.peaks.size(), 1u);
  EXPECT_NEAR(u.peaks[0].index, g.centre, 0.05);
  const double lo = xOf(120), hi = xOf(121);
  // Centre 120.4 is 0.4 of the way from point 120 (X 148.8) to point 121 (X 150.282), so about
  // 149.39.
  EXPECT_NEAR(u.peaks[0].channel, lo + 0.4 * (hi - lo), 0.05 * (hi - lo));
  const double step = xOf(121) - xOf(120);
  // Sigma is scaled by the step at the peak: 4 points times 1.482 gives 5.93 in X.
  EXPECT_NEAR(u.peaks[0].sigma, g.sigma * step, 0.05 * g.sigma * step);
}

TEST(PeakSearch, PeaksCloseToTheEnds) {
  // 2.5 sigma from either end of a sloping background: the mirrored ends keep their flanks.
  const std::vector<Gaussian> peaks{{600, 7.5, 3}, {600, 191.5, 3}};
  const Spectrum s = Make(200, 100, 0.5, peaks);
  for (double expected : {0.0, 3.0}) {
    const PeakSearchResult r = SearchPeaks(s.points(), {5, expected});
    ASSERT_EQ(r.peaks.size(), 2u) << expected;
    // Ten times the tolerance of a peak well inside, because part of the outer flank is cut off by
    // the end of the data.
    for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(r.peaks[k].channel, peaks[k].centre, 0.5) << expected;
  }
}

TEST(PeakSearch, TheProgramsOwnSpectrumAndRealCounts) {
  SpectrumData data;
  data.PointCount = 200;
  // The arrays are filled from entry 1, with X equal to the entry number, so the peak is expected
  // at channel 90.
  for (int i = 1; i <= 200; ++i) {
    data.XData[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    // Rounding to whole counts leaves exactly 30 from 12 channels outwards, where the Gaussian
    // adds less than half a count.
    data.YData[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(30 + 900 * std::exp(-0.5 * std::pow((i - 90) / 3.0, 2))));
  }
  const PeakSearchResult r = SearchPeaks(SpectrumPoints(data));
  ASSERT_EQ(r.peaks.size(), 1u);
  EXPECT_NEAR(r.peaks[0].channel, 90, 0.05);
  // The same peak scaled to a fraction of a count, and to 10^12 counts.
  for (double scale : {0.02, 1e9}) {
    // At 0.02 the background is 0.6 and the peak 18 counts; at 1e9 they are 3e10 and 9e11.
    const Spectrum s = Make(200, 30 * scale, 0, {{900 * scale, 90, 3}});
    const PeakSearchResult q = SearchPeaks(s.points());
    ASSERT_EQ(q.peaks.size(), 1u) << scale;
    EXPECT_NEAR(q.peaks[0].channel, 90, 0.05) << scale;
    EXPECT_NEAR(q.peaks[0].height, 900 * scale, 0.05 * 900 * scale) << scale;
  }
}

TEST(PeakSearch, NegativeCountsAreTakenAsZero) {
  Spectrum s = Make(200, 0, 0, {{300, 100, 4}});
  // Only points more than 40 from the centre, over 10 sigma, turn negative, so the peak itself
  // stays intact.
  for (int i = 0; i < 200; i += 7)
    if (std::abs(i - 100) > 40) s.y[static_cast<size_t>(i)] = -5;
  const PeakSearchResult r = SearchPeaks(s.points());
  ASSERT_EQ(r.peaks.size(), 1u);
  EXPECT_NEAR(r.peaks[0].channel, 100, 0.1);
  // A background that followed the dips would reach -5.
  for (double b : r.background) EXPECT_GE(b, 0);
}

TEST(PeakSearch, BadInputGivesAReason) {
  constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
  const Spectrum peak = Make(100, 10, 0, {{200, 50, 3}});
  struct Case {
    const char* what;
    std::vector<double> x, y;
    PeakSearchOptions options;
    PeakSearchStatus status;
  };
  std::vector<double> ramp(100), zeros(100, 0.0), flat(100, 7.0);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<double>(i);
  // Each variant spoils one property of good data, so its status can be traced to that one change.
  std::vector<double> repeated = ramp, falling = ramp, huge = peak.y, nan = peak.y, noise = flat;
  repeated[40] = repeated[39];
  // The fall comes one step later, from 1000 at index 60 to 61 at index 61.
  falling[60] = 1000;
  huge[50] = 1e16;
  nan[50] = NaN;
  // Alternating 8 and 7 is not flat, yet no bump in it is significant enough to count as a peak.
  for (size_t i = 0; i < noise.size(); i += 2) noise[i] = 8;
  // Some rows fit two reasons and pin which one wins: all zeros are also flat but give AllZero,
  // and three Y values are also too few but give SizeMismatch against four X. The last row is the
  // control: the same ramp and peak, unspoiled, must be Found.
  const Case cases[] = {
      {"one point", {1}, {5}, {}, PeakSearchStatus::TooFewPoints},
      {"three points", {1, 2, 3}, {5, 50, 5}, {}, PeakSearchStatus::TooFewPoints},
      {"too few for the width", ramp, peak.y, {5, 20}, PeakSearchStatus::TooFewPoints},
      {"a width beyond any spectrum", ramp, peak.y, {5, 1e300}, PeakSearchStatus::TooFewPoints},
      {"all zero", ramp, zeros, {}, PeakSearchStatus::AllZero},
      {"flat", ramp, flat, {}, PeakSearchStatus::Flat},
      {"no peak", ramp, noise, {}, PeakSearchStatus::NoPeaks},
      {"huge count", ramp, huge, {}, PeakSearchStatus::CountsTooLarge},
      {"no number", ramp, nan, {}, PeakSearchStatus::CountsNotFinite},
      {"X repeats", repeated, peak.y, {}, PeakSearchStatus::XNotIncreasing},
      {"X falls", falling, peak.y, {}, PeakSearchStatus::XNotIncreasing},
      {"lengths differ", {1, 2, 3, 4}, {1, 2, 3}, {}, PeakSearchStatus::SizeMismatch},
      {"threshold 0", ramp, peak.y, {0, 0}, PeakSearchStatus::BadOptions},
      {"threshold no number", ramp, peak.y, {NaN, 0}, PeakSearchStatus::BadOptions},
      {"sigma below 0", ramp, peak.y, {5, -1}, PeakSearchStatus::BadOptions},
      {"the good one", ramp, peak.y, {}, PeakSearchStatus::Found},
  };
  for (const Case& c : cases) {
    const PeakSearchResult r = SearchPeaks(PointSpan<double>{c.x, c.y}, c.options);
    EXPECT_EQ(r.status, c.status) << c.what;
    // Peaks are present exactly when the status is Found.
    EXPECT_EQ(r.peaks.empty(), c.status != PeakSearchStatus::Found) << c.what;
    EXPECT_FALSE(StatusText(r.status).empty()) << c.what;
  }
}

}  // namespace
