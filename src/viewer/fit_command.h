#pragma once
// Key L of the graph viewer: the least-squares fit of the model function over a typed range
// of channels, minimizing the chi-square that C measures there. The fitted parameters are
// shown with their errors and kept or put back on the user's word.
#include "program.h"

// Asks the range and the letters of the parameters to hold, fits the others and shows the
// result over the redrawn graph; Y keeps the fitted parameters, any other key the old ones.
// A command that cannot fit leaves its line on the screen until a key is waiting, which is
// then the viewer's next command.
void FitFunction(Program& p);
