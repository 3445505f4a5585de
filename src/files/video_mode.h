#pragma once
#include "program.h"

// Sets GraphWidth and GraphHeight from VideoMode; other modes leave them as they were.
void ApplyVideoMode(Program& p);
// Options > Video mode: chooses one of the four graph sizes.
void ChooseVideoMode(Program& p);
