#pragma once
// Key P of the graph viewer: the peak search over a typed range of channels, each peak
// marked above the graph with its channel, the list of them, and on the user's word a model
// function made from them for key L to fit.
#include "program.h"

// Asks the range, searches it and shows what was found; Y then replaces the function with
// up to four Gaussians on a linear background (6+6+...+3) at the search's start values and
// shows it; any other key changes nothing. A range where no peak is found, or where the
// search cannot run, gives its line with the error tone, which stays until a key is waiting;
// that key is then the viewer's next command.
void FindPeaks(Program& p);
