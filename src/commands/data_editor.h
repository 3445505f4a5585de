#pragma once
// Show > Edit: the points of the spectrum page by page, 22 to a page, on the full text
// screen, with the count of any point open to retyping. Channels are shown but stay as they
// are, and so do the order and the number of points.
#include "program.h"

// Runs until Esc. Keys are read directly and as they come: the zero byte of an extended key
// does nothing and its scan code acts, so the letters H, P, I, Q, G and O move the cursor
// like Up, Down, Page Up, Page Down, Home and End.
void EditData(Program& p);
