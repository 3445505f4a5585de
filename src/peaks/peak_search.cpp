#include "peaks/peak_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <utility>

#include "peaks/candidates.h"
#include "peaks/kept_arrays.h"
#include "peaks/peak_estimates.h"
#include "peaks/second_difference.h"
#include "peaks/snip.h"
#include "peaks/vector_loops.h"

namespace {

constexpr double FwhmPerSigma = 2.3548200450309493;  // 2 sqrt(2 ln 2)
constexpr double LargestCount = 9007199254740992.0;  // 2^53
// The narrowest peak the filters are made for, in points: below it a "peak" is one channel.
constexpr double NarrowestSigma = 0.5;
// The estimate of the width starts with this sigma and doubles it up to the widest...
constexpr double FirstTrialSigma = 1.0;
constexpr double WidestTrialSigma = 64.0;
// ... while that raises the highest significance at least this many times.
constexpr double WiderGain = 1.5;
// The estimate takes the median width of at most this many of the most significant peaks.
constexpr size_t WidthSamples = 7;
// ... and the spread of the widths from at most this many.
constexpr size_t SpreadSamples = 30;

bool Increasing(std::span<const double> x) {
  for (size_t i = 1; i < x.size(); ++i)
    if (!(x[i] > x[i - 1])) return false;
  return true;
}

std::optional<PeakSearchStatus> CheckPoints(PointSpan<double> points, const PeakSearchOptions& options) {
  if (!(options.threshold > 0) || !std::isfinite(options.threshold) || !(options.expectedSigma >= 0) ||
      !std::isfinite(options.expectedSigma))
    return PeakSearchStatus::BadOptions;
  if (points.x.size() != points.y.size()) return PeakSearchStatus::SizeMismatch;
  if (points.size() < 3) return PeakSearchStatus::TooFewPoints;
  for (double y : points.y) {
    if (!std::isfinite(y)) return PeakSearchStatus::CountsNotFinite;
    if (y > LargestCount) return PeakSearchStatus::CountsTooLarge;
  }
  for (double x : points.x)
    if (!std::isfinite(x)) return PeakSearchStatus::XNotIncreasing;
  if (!Increasing(points.x)) return PeakSearchStatus::XNotIncreasing;
  // Without branches: on noisy counts every other comparison would go the unexpected way.
  double lo = points.y[0], hi = points.y[0];
  for (double y : points.y) {
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  if (hi <= 0) return PeakSearchStatus::AllZero;
  if (lo == hi) return PeakSearchStatus::Flat;
  return std::nullopt;
}

// Whether the points are enough for the filter for sigma: its own width and one more on each
// side, so that a minimum has neighbours inside the filtered range.
bool Fits(double sigma, size_t points) { return 2 * FilterReach(sigma) + 3 <= static_cast<double>(points); }

// One filter over the counts and what it found. Its filtered arrays go back to the kept
// ones when it ends, for the next pass or search.
struct Pass {
  SecondDifferenceFilter filter;
  FilteredCounts filtered;
  std::vector<int> candidates;

  explicit Pass(SecondDifferenceFilter f) : filter(std::move(f)) {}
  Pass(Pass&&) = default;
  Pass& operator=(Pass&&) = delete;  // would drop the arrays it replaces
  ~Pass() {
    KeepArray(std::move(filtered.value));
    KeepArray(std::move(filtered.deviation));
  }
};

Pass Filter(std::span<const double> counts, double sigma, double threshold) {
  Pass p(MakeSecondDifferenceFilter(sigma));
  p.filtered = ApplySecondDifference(p.filter, counts);
  // A peak whose centre lies within a sigma of an end shows too little of itself to measure.
  p.candidates = FindCandidates(p.filtered, threshold, static_cast<int>(std::ceil(sigma)));
  return p;
}

// The measured sigmas of the most significant candidates of a pass (of at most count), in
// increasing order.
std::vector<double> Widths(const Pass& p, size_t count) {
  std::vector<int> best = p.candidates;
  const size_t k = std::min(best.size(), count);
  std::partial_sort(best.begin(), best.begin() + static_cast<std::ptrdiff_t>(k), best.end(),
                    [&](int a, int b) { return p.filtered.Significance(a) > p.filtered.Significance(b); });
  std::vector<double> widths;
  for (size_t j = 0; j < k; ++j)
    if (const std::optional<double> s = MeasuredSigma(p.filtered, p.filter, best[j], CandidateCentre(p.filtered, best[j])))
      widths.push_back(std::max(*s, NarrowestSigma));
  std::sort(widths.begin(), widths.end());
  return widths;
}

// The lower median: of two widths the smaller, for close peaks that a filter too wide sees as
// one make widths too large, never too small.
double Median(const std::vector<double>& sorted) { return sorted[(sorted.size() - 1) / 2]; }

// The highest significance of a pass.
double TopSignificance(const FilteredCounts& f) {
  if (f.last < f.first) return 0;
  const auto first = static_cast<size_t>(f.first), count = static_cast<size_t>(f.last - f.first + 1);
  return HighestSignificance(std::span(f.value).subspan(first, count), std::span(f.deviation).subspan(first, count));
}

// The peak sigmas, in points, that the filters are made for when none is given.
//
// First a trial width, doubled from one point on while that raises the highest significance
// by half or more: a filter narrower than the peaks sees mostly the noise on their tops (and
// measures its own width there), and doubling it raises the significance 1.5 to 3 times;
// from as wide as the peaks on, doubling gains less than 1.4 times. So the peaks' sigma lies
// between that width and half of it; from the middle, sqrt(1/2) of it, the candidates' zero
// crossings measure the peaks, and the median of the most significant is measured again with
// the filter made for it until it settles (four rounds at most).
// When enough peaks show (ten or more), the filters go from the lower to the upper tenth of
// their widths (within half and twice the median) in steps of at most 1.5: the widths of a
// detector's peaks grow with the energy, and a filter half as wide as a peak loses more
// than half its significance.
std::vector<double> EstimateSigmas(std::span<const double> counts, double threshold) {
  std::optional<Pass> found;
  double foundTop = 0;
  for (double trial = FirstTrialSigma; trial <= WidestTrialSigma && Fits(trial, counts.size());
       trial *= 2) {
    Pass p = Filter(counts, trial, threshold);
    const double top = TopSignificance(p.filtered);
    if (found && top < WiderGain * foundTop) break;
    if (!p.candidates.empty()) {
      found.emplace(std::move(p));
      foundTop = top;
    }
  }
  if (!found) return {FirstTrialSigma};
  double sigma = std::max(found->filter.smoothingSigma / SmoothingPerSigma / std::numbers::sqrt2, NarrowestSigma);
  std::vector<double> spread{sigma};
  for (int round = 0; round < 4 && Fits(sigma, counts.size()); ++round) {
    const Pass p = Filter(counts, sigma, threshold);
    const std::vector<double> widths = Widths(p, WidthSamples);
    if (widths.empty()) break;
    spread = Widths(p, SpreadSamples);
    const double next = Median(widths);
    const bool settled = std::abs(next - sigma) < 0.1 * sigma;
    sigma = next;
    if (settled) break;
  }
  if (spread.size() < SpreadSamples / 3) return {sigma};
  const double lo = std::clamp(spread[spread.size() / 10], 0.5 * sigma, sigma);
  const double hi = std::clamp(spread[spread.size() - 1 - spread.size() / 10], sigma, 2 * sigma);
  if (hi < 1.25 * lo) return {sigma};
  const int steps = static_cast<int>(std::ceil(std::log(hi / lo) / std::log(1.5)));
  std::vector<double> sigmas;
  for (int k = 0; k <= steps; ++k) sigmas.push_back(lo * std::pow(hi / lo, static_cast<double>(k) / steps));
  return sigmas;
}

// X at a fractional index, on the straight line between the two points around it.
double XAt(std::span<const double> x, double index) {
  const size_t n = x.size();
  const size_t i = std::min(static_cast<size_t>(std::max(std::floor(index), 0.0)), n - 2);
  return x[i] + (index - static_cast<double>(i)) * (x[i + 1] - x[i]);
}

// The step of X around a point: the mean of the steps on either side.
double StepAt(std::span<const double> x, double index) {
  const size_t n = x.size();
  const size_t i = static_cast<size_t>(std::clamp(std::lround(index), 0L, static_cast<long>(n - 1)));
  const size_t lo = i > 0 ? i - 1 : 0, hi = std::min(i + 1, n - 1);
  return (x[hi] - x[lo]) / static_cast<double>(hi - lo);
}

Peak InX(const PeakEstimate& e, std::span<const double> x) {
  Peak p;
  const double step = StepAt(x, e.centre);
  p.index = e.centre;
  p.channel = XAt(x, e.centre);
  p.height = e.height;
  p.sigma = e.sigma * step;
  p.fwhm = FwhmPerSigma * p.sigma;
  p.area = e.area;
  p.areaError = e.areaError;
  p.significance = e.significance;
  return p;
}

// A candidate of one of the passes, with its centre in points.
struct Found {
  const Pass* pass;
  int at;
  double centre;
};

// The candidates of the passes (narrowest filter first): a wider filter's candidate counts
// only away from those already taken, for the wide filter sees two close peaks as one
// between them.
std::vector<Found> Combine(const std::vector<Pass>& passes) {
  std::vector<Found> taken;
  for (const Pass& p : passes) {
    const double apart = 2 * p.filter.smoothingSigma / SmoothingPerSigma;
    const size_t before = taken.size();
    for (int at : p.candidates) {
      const double centre = CandidateCentre(p.filtered, at);
      const bool near = std::any_of(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(before),
                                    [&](const Found& f) { return std::abs(f.centre - centre) < apart; });
      if (!near) taken.push_back({&p, at, centre});
    }
  }
  std::sort(taken.begin(), taken.end(), [](const Found& a, const Found& b) { return a.centre < b.centre; });
  return taken;
}

// The peaks whose filtered curves reach the candidate k's minimum (by the filter's reach and
// 4 of their own sigmas), with their first estimates.
std::vector<FilteredPeak> Neighbours(const std::vector<Found>& found, const std::vector<FilteredPeak>& first, size_t k) {
  std::vector<FilteredPeak> near;
  for (size_t j = 0; j < found.size(); ++j)
    if (j != k && std::abs(first[j].centre - found[k].at) < found[k].pass->filter.reach + 4 * first[j].sigma)
      near.push_back(first[j]);
  return near;
}

std::vector<Peak> Measure(const std::vector<Found>& found, std::span<const double> counts,
                          std::span<const double> background, std::span<const double> x) {
  std::vector<FilteredPeak> first;
  for (const Found& f : found) {
    const double sigma = ZeroCrossingSigma(f.pass->filtered, f.pass->filter, f.at, f.centre);
    const double response = FilterResponse(f.pass->filter, f.at - f.centre, sigma);
    first.push_back({f.centre, sigma, response < 0 ? f.pass->filtered.value[static_cast<size_t>(f.at)] / response : 0});
  }
  std::vector<double> centres;
  for (size_t k = 0; k < found.size(); ++k) {
    const std::vector<FilteredPeak> near = Neighbours(found, first, k);
    centres.push_back(near.empty() ? found[k].centre
                                   : CentreWithoutNeighbours(found[k].pass->filtered, found[k].pass->filter,
                                                             found[k].at, near));
  }
  std::vector<Peak> peaks;
  for (size_t k = 0; k < found.size(); ++k) {
    const PeakNeighbourhood room{k > 0 ? 0.5 * (centres[k - 1] + centres[k]) : 0.0,
                                 k + 1 < found.size() ? 0.5 * (centres[k] + centres[k + 1])
                                                      : static_cast<double>(counts.size() - 1)};
    PeakEstimate e = MeasurePeak(counts, background, centres[k], first[k].sigma, room);
    e.significance = found[k].pass->filtered.Significance(found[k].at);
    peaks.push_back(InX(e, x));
  }
  return peaks;
}

}  // namespace

PeakSearchResult SearchPeaks(PointSpan<double> points, const PeakSearchOptions& options) {
  PeakSearchResult result;
  if (const std::optional<PeakSearchStatus> bad = CheckPoints(points, options)) {
    result.status = *bad;
    return result;
  }
  // Counts below 0 taken as 0, in a copy only when there are any.
  std::vector<double> clipped;
  std::span<const double> counts = points.y;
  if (std::any_of(counts.begin(), counts.end(), [](double y) { return y < 0; })) {
    clipped.assign(counts.begin(), counts.end());
    for (double& y : clipped) y = std::max(y, 0.0);
    counts = clipped;
  }
  const double meanStep = (points.x.back() - points.x.front()) / static_cast<double>(points.size() - 1);
  std::vector<double> sigmas;
  if (options.expectedSigma > 0) {
    sigmas.push_back(std::max(options.expectedSigma / meanStep, NarrowestSigma));
  } else {
    if (!Fits(FirstTrialSigma, counts.size())) {
      result.status = PeakSearchStatus::TooFewPoints;
      return result;
    }
    sigmas = EstimateSigmas(counts, options.threshold);
  }
  // Filters too wide for the points are left out; with none left, the points are too few.
  std::erase_if(sigmas, [&](double s) { return !Fits(s, counts.size()); });
  if (sigmas.empty()) {
    result.status = PeakSearchStatus::TooFewPoints;
    return result;
  }
  result.sigmaUsed = sigmas[sigmas.size() / 2];
  // The clipping window reaches two FWHM of the widest peaks: past the foot of a peak
  // (3 sigma) and over a neighbour close beside it.
  const int window = std::max(1, static_cast<int>(std::ceil(2 * FwhmPerSigma * sigmas.back())));
  const int smoothing = std::max(1, static_cast<int>(std::lround(sigmas.front())));
  result.background = SnipBackground(counts, window, smoothing);
  std::vector<Pass> passes;
  passes.reserve(sigmas.size());
  for (double s : sigmas) passes.push_back(Filter(counts, s, options.threshold));
  result.peaks = Measure(Combine(passes), counts, result.background, points.x);
  result.status = result.peaks.empty() ? PeakSearchStatus::NoPeaks : PeakSearchStatus::Found;
  return result;
}

PeakSearchResult SearchPeaks(PointsView points, const PeakSearchOptions& options) {
  const std::vector<double> x(points.x.begin(), points.x.end()), y(points.y.begin(), points.y.end());
  return SearchPeaks(PointSpan<double>{x, y}, options);
}

std::string_view StatusText(PeakSearchStatus status) {
  switch (status) {
    case PeakSearchStatus::Found: return "peaks found";
    case PeakSearchStatus::NoPeaks: return "no peak reaches the threshold";
    case PeakSearchStatus::BadOptions: return "the threshold must be above 0 and the peak width not below 0";
    case PeakSearchStatus::SizeMismatch: return "the X and Y data differ in length";
    case PeakSearchStatus::TooFewPoints: return "too few points for the peak width";
    case PeakSearchStatus::XNotIncreasing: return "X must increase from point to point";
    case PeakSearchStatus::CountsNotFinite: return "a count is no number";
    case PeakSearchStatus::CountsTooLarge: return "counts too large (above 2^53)";
    case PeakSearchStatus::AllZero: return "all counts are 0";
    case PeakSearchStatus::Flat: return "all counts are the same";
  }
  return "unknown status";
}
