#pragma once
// Create > Regular: a noise-free spectrum that follows the model function. Every bin of the
// creation range gets the function's value at its channel, scaled and rounded to a count,
// and the scale is searched trial by trial until the counts add up to about the requested
// number of events. No random numbers are used.
#include <cstdint>

#include "program.h"

// The most trials the search makes. A tolerance of 1 asks for the exact total, which the
// rounded counts can jump past for ever; after this many the closest trial is kept.
constexpr int RegularTrialLimit = 10000;

// The largest count a bin gets (and the smallest, negated).
constexpr int16_t RegularCountLimit = 32000;

// events < 1 is the interactive form: the erase warning, the events and tolerance questions
// and a popup of its own. events >= 1 (a series) asks nothing, opens no popup, takes the
// automatic tolerance and writes its lines into the caller's window. bin is the bin width.
//
// Each trial writes its "Error : " line. When no trial within RegularTrialLimit comes within
// the tolerance, the counts of the trial closest to the events are kept and a warning says so.
// Returns false when no spectrum was made: the warning not answered Y, or bins or a function
// that cannot give one (reported with the error tone). The Spectrum is then as it was.
bool RegularSpectrum(Program& p, int32_t events, int16_t bin);

// The tolerance taken when none (or one below 1) is given: events / 100, rounded, plus 1.
int32_t AutomaticTolerance(int32_t events);
