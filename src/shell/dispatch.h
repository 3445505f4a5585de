#pragma once
#include "program.h"

// Runs the operation of a menu item and returns when it is done.
void Dispatch(Program& p, int menu, int item);
// File > Quit: offers to save, then ends the program with exit code 0.
[[noreturn]] void QuitProgram(Program& p);
