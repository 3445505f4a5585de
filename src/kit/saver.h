#pragma once
#include <cstdint>

#include "program.h"

// Runs until a key is pressed and stores that key in LastKey; the screen comes back blank
// in the caller's mode: the text screen, or the viewer's graphics screen (GraphicsActive)
// cleared and with the viewer's drawing state. Without the graphics driver, a blank text
// screen stands in for the picture.
void RunScreenSaver(Program& p);

// A bolt from (x0, y0) down to the landscape, drawn from the pen position; it may fork.
void DrawLightning(Program& p, int16_t x0, int16_t y0);
