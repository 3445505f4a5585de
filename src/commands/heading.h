#pragma once
// Produce > Heading: the text lines every regression file begins with, retyped one at a
// time in a frame of ten rows. The number of lines is the one MOLVIRA.CFG gave; the
// editor changes their text only.
#include "program.h"

void EditHeading(Program& p);
