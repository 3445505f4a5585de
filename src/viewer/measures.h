#pragma once
// The viewer's measurements over a typed range of channels: the integral (total, mean count
// and, with Show > Gauss, the count-weighted mean channel with the matching normal curve) and
// the largest and smallest count. Each draws over the current picture and returns once a key
// is waiting, leaving that key for the viewer.
#include "program.h"

// Key I.
void MeasureIntegral(Program& p);
// Key M. A non-empty range starts from its first point, so every count, even one of -32000
// or below, has its channel reported.
void MeasureMaxMin(Program& p);
