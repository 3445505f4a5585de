#include "generate/regular.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "common/numbers.h"
#include "model/function.h"

int32_t AutomaticTolerance(int32_t events) {
  return static_cast<int32_t>(RoundHalfAway(static_cast<double>(events) / 100.0)) + 1;
}

RegularResult MakeRegular(ModelState& m, const CreationBins& bins, int32_t events, int32_t tolerance,
                          const std::function<void(const RegularTrial&)>& onTrial) {
  RegularResult result;
  SpectrumData& s = result.spectrum;
  const int nb = bins.count;
  s.PointCount = static_cast<int16_t>(nb);
  m.FunctionMaximum = -1.0E-38;
  for (int k = 1; k <= nb; ++k) {
    s.XData[k] = bins.Channel(k);
    const double v = EvaluateModel(m, s.XData[k]);
    if (v > m.FunctionMaximum) m.FunctionMaximum = v;
  }

  // The first guess takes the function's mean over the bins for a fifth of its maximum.
  // The maximum is read at every use: a user function sets it to 1 on each evaluation.
  auto scaleFor = [&](int64_t target) {
    if (m.FunctionMaximum == 0.0 || nb == 0) return 1.0;
    return static_cast<double>(5 * target) / (static_cast<double>(nb) * m.FunctionMaximum);
  };
  double scale = scaleFor(events);
  int64_t step = RoundHalfAway(static_cast<double>(events) / 5.0) + 1;
  int64_t target = events;
  // The first trial has no trial before it, so it cannot turn: the step is first halved
  // when the search really changes direction.
  bool previousOver = false, havePrevious = false;

  std::array<int16_t, MaxPoints + 1> closest{};
  for (int trial = 1; trial <= RegularTrialLimit; ++trial) {
    int64_t total = 0;
    for (int k = 1; k <= nb; ++k) {
      double v = EvaluateModel(m, s.XData[k]) * scale;
      if (!(std::fabs(v) < RegularCountLimit)) v = v >= 0.0 ? RegularCountLimit : -RegularCountLimit;
      const int64_t count = RoundHalfAway(v);
      s.YData[k] = static_cast<int16_t>(count);
      total += count;
    }
    const int64_t error = total - events;
    if (trial == 1 || std::llabs(error) < std::llabs(result.closestError)) {
      result.closestError = error;
      std::copy(s.YData.begin() + 1, s.YData.begin() + 1 + nb, closest.begin() + 1);
    }
    const RegularTrial done{error, target, std::llabs(error) < tolerance};
    onTrial(done);
    if (done.within) {
      result.within = true;
      break;
    }
    const bool over = error > 0;
    target += over ? -step : step;
    scale = scaleFor(target);
    if (havePrevious && over != previousOver) step = RoundHalfAway(static_cast<double>(step) / 2.0);
    previousOver = over;
    havePrevious = true;
  }
  if (!result.within) std::copy(closest.begin() + 1, closest.begin() + 1 + nb, s.YData.begin() + 1);
  return result;
}
