#include "commands/create.h"

#include <string>

#include "commands/frame_pacer.h"
#include "common/numbers.h"
#include "generate/bins.h"
#include "generate/montecarlo.h"
#include "generate/regular.h"
#include "kit/kit.h"

namespace {

// The progress count sits at column 27 of the fourth row, behind " Events simulated : ".
void WriteCount(Console& c, int32_t accepted) {
  // The number written at an acceptance is the count before that event.
  c.GotoXY(27, 4);
  c.Write(FormatInt(accepted - 1));
}

// The popup of the interactive form, and the check of the bins: true when they give a
// spectrum; otherwise false, after saying why (and with the popup closed again).
bool CheckedBins(Program& p, bool interactive, const CreationBins& bins) {
  if (interactive) {
    OpenPopup(p, 10, 14, 60, 3);
    p.con.WriteLn();
  }
  // Checked before the questions, so that nobody types a number for nothing, and before the
  // first bin is written, so that the spectrum in memory survives.
  if (const std::string problem = CreationProblem(p.Model, bins); !problem.empty()) {
    ReportProblem(p, problem);
    if (interactive) ClosePopup(p);
    return false;
  }
  return true;
}

}  // namespace

void ReportProblem(Program& p, std::string_view text) {
  Console& c = p.con;
  if (c.WhereX() != 1) c.WriteLn();
  c.Write(text);
  Beep(p, 300, 12);
}

int32_t AskEvents(Program& p, int32_t limit) { return EventsFromAnswer(p.con.ReadLine(255), limit); }

bool MontecarloSpectrum(Program& p, int32_t events, int16_t bin) {
  Console& c = p.con;
  const bool interactive = events < 1;
  if (interactive && AskEraseConfirm(p) != 'Y') return false;
  // Every spectrum, each one of a series too, starts from a seed of its own.
  p.Rng.SeedFromClock(c.MonotonicMicros());
  const CreationBins bins = BinsOf(p.Settings, bin);
  if (!CheckedBins(p, interactive, bins)) return false;
  if (interactive) {
    c.Write(" How many events ? : ");
    events = AskEvents(p, MaxSingleEvents);
  }
  c.WriteLn(" Simulation of " + FormatInt(events) + " events from chn. " + FormatInt(bins.first) + " to chn." +
            FormatInt(bins.end));
  c.WriteLn(" with bin of " + FormatInt(bin) + ".");
  c.Write(" Events simulated : ");

  FramePacer pacer(c);
  pacer.Show();  // the lines of the run are on display before the first trial
  const MontecarloResult made =
      MakeMontecarlo(p.Model, bins, p.Settings.RandomQuality, events, p.Rng, [&](int32_t accepted) {
        if (accepted > 0 && pacer.Due()) {
          WriteCount(c, accepted);
          pacer.Show();
        }
      });
  p.Spectrum = made.spectrum;
  WriteCount(c, made.tally.accepted);
  pacer.Show();

  Beep(p, 300, 5);
  Beep(p, 400, 5);
  Beep(p, 300, 10);
  if (made.tally.dropped > 0) {
    c.WriteLn();
    c.Write(" ");
    c.Write(FormatInt(made.tally.dropped) + " events dropped : a bin holds 32767 at most");
    Beep(p, 400, 12);
  }
  if (interactive) ClosePopup(p);
  return true;
}

bool RegularSpectrum(Program& p, int32_t events, int16_t bin) {
  Console& c = p.con;
  const bool interactive = events < 1;
  if (interactive && AskEraseConfirm(p) != 'Y') return false;
  const CreationBins bins = BinsOf(p.Settings, bin);
  if (!CheckedBins(p, interactive, bins)) return false;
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
  c.WriteLn(" Please wait ...");
  FramePacer pacer(c);
  pacer.Show();  // the console shows only while waiting: " Please wait ..." must be seen now

  const RegularResult made = MakeRegular(p.Model, bins, events, tolerance, [&](const RegularTrial& t) {
    c.WriteLn("Error : " + FormatInt(t.error) + " ---> trying with : " + FormatInt(t.target));
    if (!t.within && pacer.Due()) pacer.Show();
  });
  p.Spectrum = made.spectrum;
  if (!made.within) {
    c.Write(" Stopped after " + FormatInt(RegularTrialLimit) + " trials : closest kept, error " +
            FormatInt(made.closestError));
    Beep(p, 400, 12);
  }
  pacer.Show();
  if (interactive) ClosePopup(p);
  return true;
}
