#pragma once
// Produce > Heading: the text lines every regression file begins with, retyped one at a
// time in a frame of ten rows. The number of lines is the one MOLVIRA.CFG gave; the
// editor changes their text only.
#include "program.h"

constexpr int HeadingLineLength = 140;  // characters a heading line keeps
constexpr int HeadingRows = 10;         // lines on view at once
constexpr int HeadingShown = 70;        // characters of a line on view

void EditHeading(Program& p);
