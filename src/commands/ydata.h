#pragma once
// The Y-Data menu: Add a spectrum, Subtraction, Filter, Delete and Normalize, each in its own
// popup around its point operation of ops/ydata.
#include <cstdint>

#include "program.h"

// Y-Data item 1..5. Every item first copies the spectrum into SavedSpectrum.
void YDataOperation(Program& p, int16_t item);
