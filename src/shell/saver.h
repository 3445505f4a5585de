#pragma once
#include "program.h"

// Runs until a key is pressed and stores that key in LastKey; the screen comes back blank
// in the caller's mode.
void RunScreenSaver(Program& p);
