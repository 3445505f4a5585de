#pragma once
#include "program.h"

// Start-up and the main loop; returns the exit code when the program ends.
int RunProgram(Program& p);
