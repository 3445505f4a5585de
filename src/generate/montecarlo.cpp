#include "generate/montecarlo.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "model/function.h"

namespace {

// Trials between two calls of progress: a few microseconds of work, so a display fed by it
// keeps its frame rate while the calls cost nothing next to the trials.
constexpr int kBatch = 4096;

constexpr int16_t kFullBin = std::numeric_limits<int16_t>::max();

}  // namespace

uint32_t AcceptanceThreshold(double p, uint32_t grain) {
  // r / grain grows with r, so the accepting r are those below the first one that is not.
  // The comparison is made exactly as a trial makes it, in reals.
  uint32_t lo = 0, hi = grain + 1;
  while (lo < hi) {
    const uint32_t mid = lo + (hi - lo) / 2;
    if (static_cast<double>(mid) / grain < p)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

namespace {

// The trials of DrawEvents, with the draws per number fixed at compile time (Fixed, so that
// the loop over them unrolls) or, for Fixed 0, as draws says. Most trials read their values
// in place from the run, one value for each Random, as long as enough values are made ahead
// and none of them would be drawn again; any other trial draws through the run, which gives
// the same numbers.
template <int Fixed>
EventTally Trials(RandomRun& run, int draws, std::span<const uint32_t> thresholds, uint32_t choices, int32_t events,
                  std::span<int16_t> counts, const std::function<void(int32_t)>& progress) {
  const size_t n = Fixed > 0 ? Fixed : static_cast<size_t>(draws);
  const auto bins = static_cast<uint32_t>(thresholds.size());
  const uint32_t binBound = RandomRun::RedrawBound(bins), choiceBound = RandomRun::RedrawBound(choices);
  const auto drawn = [](uint32_t value, uint32_t range) { return static_cast<uint64_t>(value) * range; };
  // A bin takes every event until it holds kFullBin and drops the rest, so its count is its
  // total capped at the end, and the trials need not look at it.
  std::vector<int64_t> totals(counts.begin(), counts.end());
  int64_t trials = 0;
  int32_t accepted = 0;
  std::span<const uint32_t> ahead = run.Ahead();
  size_t used = 0;
  const auto count = [&](uint32_t i, uint32_t r) {
    const int hit = r < thresholds[i];
    totals[i] += hit;
    accepted += hit;
  };
  while (accepted < events) {
    for (int t = 0; t < kBatch && accepted < events;) {
      const size_t inPlace = std::min((ahead.size() - used) / (2 * n), static_cast<size_t>(kBatch - t));
      const uint32_t* v = ahead.data() + used;
      size_t k = 0;
      for (; k < inPlace && accepted < events; ++k, v += 2 * n) {
        uint32_t i = 0, r = 0;
        bool once = true;
        for (size_t d = 0; d < n; ++d) {
          const uint64_t bin = drawn(v[d], bins), choice = drawn(v[n + d], choices);
          once &= static_cast<uint32_t>(bin) >= binBound && static_cast<uint32_t>(choice) >= choiceBound;
          i = static_cast<uint32_t>(bin >> 32);
          r = static_cast<uint32_t>(choice >> 32);
        }
        if (!once) break;
        count(i, r);
      }
      used += k * 2 * n;
      t += static_cast<int>(k);
      trials += static_cast<int64_t>(k);
      if (t == kBatch || accepted >= events) break;
      // Too few values are left in place, or one of them would be drawn again.
      run.Take(used);
      uint32_t i = 0, r = 0;
      for (size_t d = 0; d < n; ++d) i = run.Random(bins);
      for (size_t d = 0; d < n; ++d) r = run.Random(choices);
      count(i, r);
      ahead = run.Ahead();
      used = 0;
      ++t;
      ++trials;
    }
    if (accepted < events) progress(accepted);
  }
  run.Take(used);
  EventTally tally;
  tally.trials = trials;
  tally.accepted = accepted;
  for (size_t i = 0; i < counts.size(); ++i) {
    counts[i] = static_cast<int16_t>(std::min<int64_t>(totals[i], kFullBin));
    tally.dropped += static_cast<int32_t>(totals[i] - counts[i]);
  }
  return tally;
}

}  // namespace

EventTally DrawEvents(RandomGenerator& rng, std::span<const uint32_t> thresholds, int quality, int32_t events,
                      std::span<int16_t> counts, const std::function<void(int32_t)>& progress) {
  if (std::none_of(thresholds.begin(), thresholds.end(), [](uint32_t t) { return t > 0; })) return {};
  const uint32_t choices = (quality > 1 ? 10000u : 1000u) + 1;
  const int draws = quality > 1 ? quality : 1;
  RandomRun run(rng);
  switch (draws) {
    case 1: return Trials<1>(run, draws, thresholds, choices, events, counts, progress);
    case 2: return Trials<2>(run, draws, thresholds, choices, events, counts, progress);
    case 3: return Trials<3>(run, draws, thresholds, choices, events, counts, progress);
    case 4: return Trials<4>(run, draws, thresholds, choices, events, counts, progress);
    case 5: return Trials<5>(run, draws, thresholds, choices, events, counts, progress);
    default: return Trials<0>(run, draws, thresholds, choices, events, counts, progress);
  }
}

MontecarloResult MakeMontecarlo(ModelState& m, const CreationBins& bins, int quality, int32_t events,
                                RandomGenerator& rng, const std::function<void(int32_t)>& progress) {
  MontecarloResult result;
  SpectrumData& s = result.spectrum;
  const int nb = bins.count;
  m.FunctionMaximum = -1.0E-38;
  for (int k = 1; k <= nb; ++k) {
    s.XData[k] = bins.Channel(k);
    const double v = EvaluateModel(m, s.XData[k]);
    if (v > m.FunctionMaximum) m.FunctionMaximum = v;
  }

  // A trial at bin k compares r / grain with the bin's value over FunctionMaximum as read
  // after that evaluation (a user function resets it to 1 on every call). The function
  // depends on nothing but the channel, so each bin's comparison is settled once here, as
  // the number of r that accept; a trial is then two draws and one integer comparison,
  // with the very outcome the evaluation at every trial would give.
  const uint32_t grain = quality > 1 ? 10000 : 1000;
  std::array<uint32_t, MaxPoints> thresholds{};
  for (int k = 1; k <= nb; ++k) {
    const double v = EvaluateModel(m, s.XData[k]);
    thresholds[static_cast<size_t>(k - 1)] = AcceptanceThreshold(v / m.FunctionMaximum, grain);
  }

  const auto n = static_cast<size_t>(nb);
  result.tally = DrawEvents(rng, std::span(thresholds).first(n), quality, events, std::span(s.YData).subspan(1, n),
                            progress);
  for (int k = MaxPoints; k >= 1; --k) {
    if (s.YData[k] != 0) {
      s.PointCount = static_cast<int16_t>(k);
      break;
    }
  }
  return result;
}
