#pragma once
// The regular spectrum: a noise-free spectrum that follows the model function. Every bin of
// the creation range gets the function's value at its channel, scaled and rounded to a
// count, and the scale is searched trial by trial until the counts add up to about the
// requested number of events. No random numbers are used.
#include <cstdint>
#include <functional>

#include "data/points.h"
#include "generate/bins.h"
#include "model/model_state.h"

// The most trials the search makes. A tolerance of 1 asks for the exact total, which the
// rounded counts can jump past for ever; after this many the closest trial is kept.
constexpr int RegularTrialLimit = 10000;

// The largest count a bin gets (and the smallest, negated).
constexpr int16_t RegularCountLimit = 32000;

// The tolerance taken when none (or one below 1) is given: events / 100, rounded, plus 1.
int32_t AutomaticTolerance(int32_t events);

// One trial of the search: its counts' total minus the events, the total it aimed at, and
// whether it came within the tolerance, which ends the search.
struct RegularTrial {
  int64_t error = 0;
  int64_t target = 0;
  bool within = false;
};

struct RegularResult {
  // The bins' channels and counts, PointCount the number of bins; every slot past the bins
  // is (0, 0).
  SpectrumData spectrum;
  bool within = false;       // false: no trial within RegularTrialLimit came within the tolerance
  int64_t closestError = 0;  // the error of the counts kept
};

// The regular spectrum of about events on bins, which must pass CreationProblem. onTrial is
// called after every trial. When no trial comes within the tolerance, the counts of the
// trial closest to the events are kept. FunctionMaximum is left at the largest value of the
// function over the bins (a user function sets it to 1 as it is evaluated).
RegularResult MakeRegular(ModelState& m, const CreationBins& bins, int32_t events, int32_t tolerance,
                          const std::function<void(const RegularTrial&)>& onTrial);
