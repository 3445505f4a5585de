#pragma once
// The viewer's comparisons of the model function with the counts over a typed range of
// channels: the reduced chi-square with each point's deviation drawn, and the plot of the
// residuals. Each returns once a key is waiting, leaving that key for the viewer.
#include "program.h"

// Key C. Turns the function curve off and asks the number of fitted parameters; an empty
// or unreadable entry, and a negative number, count as none.
void MeasureChiSquare(Program& p);
// Key E. The residuals (function minus count) around a zero line at half height.
void MeasureError(Program& p);
