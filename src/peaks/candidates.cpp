/*
 * Scans the filtered counts by rising index for significant negative minima. A new one is compared
 * only with the last one kept, and the deeper stays when the curve between them remains negative
 * and hardly rises.
 */
#include "peaks/candidates.h"

#include <algorithm>
#include <cstddef>

namespace {

bool IsMinimum(const std::vector<double>& s, int i) {
  const size_t k = static_cast<size_t>(i);
  // Strict on the left, loose on the right: of -1, -3, -3, -1 only the first -3 passes, so a flat
  // bottom counts once.
  return s[k] < 0 && s[k] < s[k - 1] && s[k] <= s[k + 1];
}

// The highest filtered value strictly between a and b.
double HighestBetween(const std::vector<double>& s, int a, int b) {
  return *std::max_element(s.begin() + a + 1, s.begin() + b);
}

}  // namespace

std::vector<int> FindCandidates(const FilteredCounts& filtered, double threshold, int margin) {
  const std::vector<double>& s = filtered.value;
  std::vector<int> kept;
  const int inside = std::max(margin, 1);
  for (int i = filtered.first + inside; i <= filtered.last - inside; ++i) {
    if (!IsMinimum(s, i) || filtered.Significance(i) < threshold) continue;
    if (!kept.empty()) {
      const int previous = kept.back();
      // Two minima are never adjacent under IsMinimum, so the range searched is not empty.
      const double rise = HighestBetween(s, previous, i);
      const size_t shallower = static_cast<size_t>(s[static_cast<size_t>(previous)] > s[static_cast<size_t>(i)] ? previous : i);
      // Two minima in one negative stretch that the curve between them hardly separates.
      if (rise < 0 && rise - s[shallower] < DistinctRise * filtered.deviation[shallower]) {
        if (static_cast<int>(shallower) == previous) kept.back() = i;
        continue;
      }
    }
    kept.push_back(i);
  }
  return kept;
}
