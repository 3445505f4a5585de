#pragma once
// The model function a fit starts from after a peak search: a Gaussian for each start peak
// and a straight background, joined by + as the Function menu joins its terms ("6+6+3"),
// with the start values in the parameters the terms take.
#include <span>

#include "model/model_state.h"
#include "peaks/fit_start.h"

// Replaces m's selection with start's Gaussians (the first four) and a linear term, and sets their
// parameters: height, centre and sigma of each Gaussian (A, B, C, then D, E, F, ...), then
// the line as the linear term a (x - b) holds it, its slope and the X where it crosses 0.
// x: the X of the points the search ran over; where the line is exactly flat, the term can
// hold it only nearly: then it passes through the background's level at the middle of x
// and changes by a thousandth of it across x. The parameters after those in use stay.
void UseFitStart(ModelState& m, const FitStartValues& start, std::span<const double> x);

// The line of a start made by UseFitStart turned round its level at the middle of x: its
// slope reversed and the X where it crosses 0 mirrored about the middle.
void TurnLineRound(ModelState& m, std::span<const double> x);
