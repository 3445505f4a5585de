#include "peaks/kept_arrays.h"

#include <algorithm>
#include <utility>

namespace {

// A search holds at most a dozen arrays at once (the background's smoothing and clipping,
// two per filter pass, the filter's extended counts); more kept would only hold memory.
constexpr size_t MostKept = 16;

std::vector<std::vector<double>>& Kept() {
  thread_local std::vector<std::vector<double>> kept;
  return kept;
}

}  // namespace

std::vector<double> TakeArray(size_t n) {
  std::vector<std::vector<double>>& kept = Kept();
  std::vector<double> array;
  if (!kept.empty()) {
    // The largest kept: an array too small for n would grow anyway.
    const auto largest = std::max_element(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
      return a.capacity() < b.capacity();
    });
    std::swap(*largest, kept.back());
    array = std::move(kept.back());
    kept.pop_back();
  }
  array.resize(n);
  return array;
}

void KeepArray(std::vector<double>&& array) {
  std::vector<std::vector<double>>& kept = Kept();
  if (array.capacity() == 0 || kept.size() >= MostKept) return;
  kept.push_back(std::move(array));
}
