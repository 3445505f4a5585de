#include "generate/montecarlo.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "common/numbers.h"
#include "generate/bins.h"
#include "commands/function.h"
#include "kit/kit.h"

namespace {

// Trials between two looks at the clock: a few microseconds of work, so the display keeps
// its frame rate while reading the clock costs nothing next to the trials.
constexpr int kBatch = 4096;

constexpr int16_t kFullBin = std::numeric_limits<int16_t>::max();

// The progress count sits at column 27 of the fourth row, behind " Events simulated : ".
void WriteCount(Console& c, int32_t accepted) {
  // The number written at an acceptance is the count before that event.
  c.GotoXY(27, 4);
  c.Write(FormatInt(accepted - 1));
}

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

EventTally DrawEvents(RandomGenerator& rng, std::span<const uint32_t> thresholds, int quality, int32_t events,
                      std::span<int16_t> counts, const std::function<void(int32_t)>& progress) {
  EventTally tally;
  if (std::none_of(thresholds.begin(), thresholds.end(), [](uint32_t t) { return t > 0; })) return tally;
  const auto bins = static_cast<uint32_t>(thresholds.size());
  const int draws = quality > 1 ? quality : 1;
  const uint32_t choices = (quality > 1 ? 10000u : 1000u) + 1;
  int64_t trials = 0;
  int32_t accepted = 0, dropped = 0;
  while (accepted < events) {
    for (int t = 0; t < kBatch && accepted < events; ++t) {
      uint32_t i = 0, r = 0;
      for (int d = 0; d < draws; ++d) i = rng.Random(bins);
      for (int d = 0; d < draws; ++d) r = rng.Random(choices);
      ++trials;
      // Without branches: whether a trial accepts is a coin toss the processor cannot
      // foresee, and a wrong guess costs more than the arithmetic.
      const int hit = r < thresholds[i];
      int16_t& n = counts[i];
      const int room = n < kFullBin;
      accepted += hit;
      n = static_cast<int16_t>(n + (hit & room));
      dropped += hit & (room ^ 1);
    }
    if (accepted < events) progress(accepted);
  }
  tally.trials = trials;
  tally.accepted = accepted;
  tally.dropped = dropped;
  return tally;
}

bool MontecarloSpectrum(Program& p, int32_t events, int16_t bin) {
  Console& c = p.con;
  const bool interactive = events < 1;
  if (interactive && AskEraseConfirm(p) != 'Y') return false;
  // Every spectrum, each one of a series too, starts from a seed of its own.
  p.Rng.SeedFromClock(c.MonotonicMicros());
  const CreationBins bins = BinsOf(p.Settings, bin);
  if (interactive) {
    OpenPopup(p, 10, 14, 60, 3);
    c.WriteLn();
  }
  // Checked before the question, so that nobody types a number for nothing, and before the
  // first bin is written, so that the spectrum in memory survives.
  if (const std::string problem = CreationProblem(p, bins); !problem.empty()) {
    ReportProblem(p, problem);
    if (interactive) ClosePopup(p);
    return false;
  }
  if (interactive) {
    c.Write(" How many events ? : ");
    events = AskEvents(p, MaxSingleEvents);
  }
  c.WriteLn(" Simulation of " + FormatInt(events) + " events from chn. " + FormatInt(bins.first) + " to chn." +
            FormatInt(bins.end));
  c.WriteLn(" with bin of " + FormatInt(bin) + ".");
  c.Write(" Events simulated : ");

  SpectrumData& s = p.Spectrum;
  ModelState& m = p.Model;
  const int nb = bins.count;
  m.FunctionMaximum = -1.0E-38;
  for (int k = 1; k <= nb; ++k) {
    s.XData[k] = bins.Channel(k);
    s.YData[k] = 0;
    const double v = EvaluateFunction(p, s.XData[k]);
    if (v > m.FunctionMaximum) m.FunctionMaximum = v;
  }
  for (int k = nb + 1; k <= MaxPoints; ++k) s.XData[k] = s.YData[k] = 0;

  // A trial at bin k compares r / grain with the bin's value over FunctionMaximum as read
  // after that evaluation (a user function resets it to 1 on every call). The function
  // depends on nothing but the channel, so each bin's comparison is settled once here, as
  // the number of r that accept; a trial is then two draws and one integer comparison,
  // with the very outcome the evaluation at every trial would give.
  const int quality = p.Settings.RandomQuality;
  const uint32_t grain = quality > 1 ? 10000 : 1000;
  std::array<uint32_t, MaxPoints> thresholds{};
  for (int k = 1; k <= nb; ++k) {
    const double v = EvaluateFunction(p, s.XData[k]);
    thresholds[static_cast<size_t>(k - 1)] = AcceptanceThreshold(v / m.FunctionMaximum, grain);
  }

  FramePacer pacer(c);
  pacer.Show();  // the lines of the run are on display before the first trial
  const auto n = static_cast<size_t>(nb);
  const EventTally tally = DrawEvents(p.Rng, std::span(thresholds).first(n), quality, events,
                                      std::span(s.YData).subspan(1, n), [&](int32_t accepted) {
                                        if (accepted > 0 && pacer.Due()) {
                                          WriteCount(c, accepted);
                                          pacer.Show();
                                        }
                                      });
  WriteCount(c, tally.accepted);
  pacer.Show();

  Beep(p, 300, 5);
  Beep(p, 400, 5);
  Beep(p, 300, 10);
  s.PointCount = 0;
  for (int k = MaxPoints; k >= 1; --k) {
    if (s.YData[k] != 0) {
      s.PointCount = static_cast<int16_t>(k);
      break;
    }
  }
  if (tally.dropped > 0) {
    c.WriteLn();
    c.Write(" ");
    c.Write(FormatInt(tally.dropped) + " events dropped : a bin holds 32767 at most");
    Beep(p, 400, 12);
  }
  if (interactive) ClosePopup(p);
  return true;
}
