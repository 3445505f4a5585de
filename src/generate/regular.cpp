#include "generate/regular.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/numbers.h"
#include "generate/bins.h"
#include "commands/function.h"
#include "kit/kit.h"

int32_t AutomaticTolerance(int32_t events) {
  return static_cast<int32_t>(RoundHalfAway(static_cast<double>(events) / 100.0)) + 1;
}

bool RegularSpectrum(Program& p, int32_t events, int16_t bin) {
  Console& c = p.con;
  const bool interactive = events < 1;
  if (interactive && AskEraseConfirm(p) != 'Y') return false;
  const CreationBins bins = BinsOf(p.Settings, bin);
  if (interactive) {
    OpenPopup(p, 10, 14, 60, 3);
    c.WriteLn();
  }
  // Checked before the questions and before the first bin is written, as the Montecarlo does.
  if (const std::string problem = CreationProblem(p, bins); !problem.empty()) {
    ReportProblem(p, problem);
    if (interactive) ClosePopup(p);
    return false;
  }
  int16_t entered = 0;  // an empty or unreadable entry keeps it, and so asks for the automatic one
  if (interactive) {
    c.Write(" How many events ? : ");
    events = AskEvents(p, MaxSingleEvents);
    c.Write(" Channel tollerance ? : ");
    EditInteger(p, entered);
  }
  const int32_t tolerance = entered >= 1 ? entered : AutomaticTolerance(events);
  c.WriteLn(" Generation of ABOUT " + FormatInt(events) + " events from chn. " + FormatInt(bins.first) +
            " to chn." + FormatInt(bins.end));
  c.WriteLn(" with bin of " + FormatInt(bin) + ".");

  SpectrumData& s = p.Spectrum;
  ModelState& m = p.Model;
  const int nb = bins.count;
  s.PointCount = static_cast<int16_t>(nb);
  m.FunctionMaximum = -1.0E-38;
  for (int k = 1; k <= nb; ++k) {
    s.XData[k] = bins.Channel(k);
    const double v = EvaluateFunction(p, s.XData[k]);
    if (v > m.FunctionMaximum) m.FunctionMaximum = v;
  }
  c.WriteLn(" Please wait ...");
  FramePacer pacer(c);
  pacer.Show();  // the console shows only while waiting: " Please wait ..." must be seen now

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
  int64_t closestError = 0;
  bool within = false;
  for (int trial = 1; trial <= RegularTrialLimit; ++trial) {
    int64_t total = 0;
    for (int k = 1; k <= nb; ++k) {
      double v = EvaluateFunction(p, s.XData[k]) * scale;
      if (!(std::fabs(v) < RegularCountLimit)) v = v >= 0.0 ? RegularCountLimit : -RegularCountLimit;
      const int64_t count = RoundHalfAway(v);
      s.YData[k] = static_cast<int16_t>(count);
      total += count;
    }
    const int64_t error = total - events;
    c.WriteLn("Error : " + FormatInt(error) + " ---> trying with : " + FormatInt(target));
    if (trial == 1 || std::llabs(error) < std::llabs(closestError)) {
      closestError = error;
      std::copy(s.YData.begin() + 1, s.YData.begin() + 1 + nb, closest.begin() + 1);
    }
    if (std::llabs(error) < tolerance) {
      within = true;
      break;
    }
    const bool over = error > 0;
    target += over ? -step : step;
    scale = scaleFor(target);
    if (havePrevious && over != previousOver) step = RoundHalfAway(static_cast<double>(step) / 2.0);
    previousOver = over;
    havePrevious = true;
    if (pacer.Due()) pacer.Show();
  }
  if (!within) {
    std::copy(closest.begin() + 1, closest.begin() + 1 + nb, s.YData.begin() + 1);
    c.Write(" Stopped after " + FormatInt(RegularTrialLimit) + " trials : closest kept, error " +
            FormatInt(closestError));
    Beep(p, 400, 12);
  }
  for (int k = nb + 1; k <= MaxPoints; ++k) s.XData[k] = s.YData[k] = 0;
  pacer.Show();
  if (interactive) ClosePopup(p);
  return true;
}
