#pragma once
// The mapping of channels and counts to the graph view's pixels, which the measurements
// share with the picture. Every channel, column and row is kept within -32768..32767, the
// device's own coordinate range (see viewer.h).
#include <cstdint>

#include "program.h"

// The pixel column of a channel: (channel - ViewLeftChannel) x ZoomX, rounded.
int16_t ChannelColumn(const Program& p, double channel);
// A real row turned into a pixel row: rounded while its magnitude is below 32000; beyond,
// farBelow when it is positive and farAbove otherwise (also for a value that is no number).
int16_t GuardedRow(double v, int farBelow, int farAbove);
// The step of the dotted function curve in channels, always positive: MeanSpacing / (k x
// ZoomX) with k = 1.2 below a zoom of 1, 1.4 up to 49, 2 from 50 on.
double CurveStep(const Program& p);
// The channel at the middle column, where the cursor stands.
int16_t CentreChannel(const Program& p);
// A rounded number of channels, as a real so that sums with it cannot overflow.
double Rounded(double channels);
