#pragma once
// Create > Montecarlo: a histogram of random events that follows the model function. The
// creation range is cut into bins and events are drawn one by one, by acceptance and
// rejection against the function's value, until the requested number has been accepted, so
// the counts scatter around the function as the counts of a real measurement do.
#include <cstdint>
#include <functional>
#include <span>

#include "program.h"

// events < 1 is the interactive form: the erase warning, the events question and a popup of
// its own. events >= 1 (a series) asks nothing, opens no popup and writes its lines into the
// caller's window. bin is the bin width in channels.
//
// Returns false when no spectrum was made: the warning not answered Y, or bins or a function
// that cannot give one (reported in the window with the error tone). The Spectrum is then as
// it was. A bin is never filled past 32767 counts; the events that would have passed it are
// dropped and counted in one warning at the end.
bool MontecarloSpectrum(Program& p, int32_t events, int16_t bin);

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
