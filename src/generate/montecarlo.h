#pragma once
// The Montecarlo spectrum: a histogram of random events that follows the model function. The
// creation range is cut into bins and events are drawn one by one, by acceptance and
// rejection against the function's value, until the requested number has been accepted, so
// the counts scatter around the function as the counts of a real measurement do.
#include <cstdint>
#include <functional>
#include <span>

#include "common/random.h"
#include "data/points.h"
#include "generate/bins.h"
#include "model/model_state.h"

// How many of the acceptance numbers r / grain, r = 0..grain, lie below p: the numbers of
// the generator that accept an event in a bin whose value over the divisor is p.
uint32_t AcceptanceThreshold(double p, uint32_t grain);

struct EventTally {
  int64_t trials = 0;
  int32_t accepted = 0;
  int32_t dropped = 0;  // accepted in a bin that already held 32767 counts
};

// The trials: each draws a bin and an acceptance number r in 0..grain (quality > 1: grain
// 10000, each drawn quality times in a row and the last kept; otherwise grain 1000, drawn
// once) and accepts when r < thresholds[bin]. Accepted events are added to counts (the same
// size as thresholds) until events have been accepted. progress (accepted so far) is called
// now and then while the trials run, and not at all when the draw is over before the first
// call. Nothing is drawn when no threshold is above 0, since no trial could ever accept.
EventTally DrawEvents(RandomGenerator& rng, std::span<const uint32_t> thresholds, int quality, int32_t events,
                      std::span<int16_t> counts, const std::function<void(int32_t)>& progress);

struct MontecarloResult {
  // The bins' channels and counts, PointCount at the last bin with a count; every slot past
  // the bins is (0, 0).
  SpectrumData spectrum;
  EventTally tally;
};

// A Montecarlo spectrum of events on bins, which must pass CreationProblem. The random
// quality is as DrawEvents takes it; progress is DrawEvents' too. FunctionMaximum is left at
// the largest value of the function over the bins, the divisor the trials used.
MontecarloResult MakeMontecarlo(ModelState& m, const CreationBins& bins, int quality, int32_t events,
                                RandomGenerator& rng, const std::function<void(int32_t)>& progress);
