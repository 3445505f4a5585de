#pragma once
// Key W of the graph view: the screen and a plot of what it shows, written as pictures.
#include "program.h"

// Writes two new files into DataPath, named after the spectrum with the first number that
// names neither yet (GAUSS1.PNG and GAUSS1.SVG, then GAUSS2 ...): the screen as it stands,
// enlarged 2x, and the plot of the channels in view, with the function when it is shown.
// Tells the names, or why nothing was written, and waits for a key.
void WritePicture(Program& p);
