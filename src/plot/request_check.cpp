/*
 * Tests a request part by part and stops at the first failure, so later tests can build on earlier
 * ones. PointFault holds the data points and the model samples to the same rules: as many x as y
 * values, all finite, x never falling. LayoutPlot calls RequestFault before it indexes a point.
 */
#include "plot/request_check.h"

#include <cmath>

namespace {

constexpr int kMinSide = 100, kMaxSide = 20000;

// Built by appending: g++'s -O3 string analysis misreads a literal put in front of a temporary.
std::string Numbered(const char* noun, size_t index) {
  // Counts from 1 for the reader: index 0 becomes "point 1".
  std::string out(noun);
  out += ' ';
  out += std::to_string(index + 1);
  return out;
}

// noun names one point ("point"), group all of them ("the points").
std::string PointFault(const PointSpan<double>& p, const char* noun, const char* group) {
  // Comes before the loop, which reads x and y with one index.
  if (p.x.size() != p.y.size()) {
    return std::string(group) + " have " + std::to_string(p.x.size()) + " x values but " + std::to_string(p.y.size()) +
           " y values";
  }
  for (size_t i = 0; i < p.size(); ++i) {
    if (!std::isfinite(p.x[i]) || !std::isfinite(p.y[i])) return Numbered(noun, i) + " is not a finite number";
    // Equal neighbours pass: 5, 5, 6 is accepted, while 5, 4 is reported at point 2.
    if (i > 0 && p.x[i] < p.x[i - 1]) return Numbered(noun, i) + " lies before the one ahead of it: x must not fall";
  }
  return {};
}

}  // namespace

std::string RequestFault(const PlotRequest& r) {
  if (r.points.x.empty() && r.points.y.empty()) return "no points to plot";
  if (std::string fault = PointFault(r.points, "point", "the points"); !fault.empty()) return fault;
  if (r.width < kMinSide || r.height < kMinSide || r.width > kMaxSide || r.height > kMaxSide) {
    return "a plot of " + std::to_string(r.width) + " x " + std::to_string(r.height) + " is not possible: each side must be " +
           std::to_string(kMinSide) + " to " + std::to_string(kMaxSide);
  }
  if (r.xRange && !(std::isfinite(r.xRange->first) && std::isfinite(r.xRange->last) && r.xRange->first < r.xRange->last)) {
    return "the x range must run from a lower to a higher channel";
  }
  if (!r.residuals.empty() && r.residuals.size() != r.points.size()) {
    return std::to_string(r.residuals.size()) + " residuals for " + std::to_string(r.points.size()) + " points";
  }
  // One filled list is enough to start the check, so samples with x but no y are reported as
  // uneven.
  if (r.model.samples.x.size() > 0 || r.model.samples.y.size() > 0) {
    if (std::string fault = PointFault(r.model.samples, "model sample", "the model samples"); !fault.empty()) return fault;
  }
  // Only finiteness is tested here; whether the energy rises depends on the plotted channels,
  // which LayoutPlot works out later.
  if (r.calibration) {
    const Calibration& c = *r.calibration;
    if (!std::isfinite(c.offset) || !std::isfinite(c.slope) || !std::isfinite(c.quadratic)) {
      return "the calibration is not a finite number";
    }
  }
  return {};
}
