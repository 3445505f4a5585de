#pragma once
// Produce > Regression, and the regression file a series writes after each spectrum.
#include <cstdint>

#include "program.h"

// Writes the file for the current RegressionTarget from the Spectrum, CurrentName, DataPath
// and the heading into DataPath, and its progress lines into the open window. Returns false,
// after saying why with the error tone, when no file was written: a target outside 1..3, a
// name that would replace the spectrum's own file, or a file that cannot be created or
// written (then an existing file of that name is left as it was).
bool WriteRegressionFile(Program& p, int16_t endChannel);

// Produce > Regression: asks for the end channel and writes the file.
void ProduceRegression(Program& p);
