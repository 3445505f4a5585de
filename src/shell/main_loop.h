#pragma once
#include "program.h"

// One pass: redraw the main screen, read one key, move the highlight or run the item.
void MainLoopPass(Program& p);
// Draws the main screen of the current menu and item (steps before the key is read).
void DrawMainScreen(Program& p);
// Never returns; the program ends through ProgramExit.
[[noreturn]] void RunMainLoop(Program& p);
