#pragma once
// The files for the three regression programs: ZOR.EXE (*.ROZ), MIRTA.EXE (*.MRT) and
// TOVA.EXE (*.TOV). Each begins with the heading lines and then holds one data line per
// point, in the form its program reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "program.h"

// The extension and program of a RegressionTarget; both empty for a target outside 1..3.
std::string_view RegressionExtension(int16_t target);
std::string_view RegressionProgram(int16_t target);

// The file's name: currentName up to and including its first ".", then the extension, cut
// to 12 characters. A name without a "." gives the extension alone.
std::string RegressionFileName(std::string_view currentName, std::string_view extension);

// The whole file for a target in 1..3: the heading, then the points from the first one with
// a count other than 0 to the last one whose channel is not above endChannel.
std::string FormatRegressionFile(const Program& p, int16_t target, int16_t endChannel);

// Writes the file for the current RegressionTarget from the Spectrum, CurrentName, DataPath
// and the heading into DataPath, and its progress lines into the open window. Returns false,
// after saying why with the error tone, when no file was written: a target outside 1..3, a
// name that would replace the spectrum's own file, or a file that cannot be created or
// written (then an existing file of that name is left as it was).
bool WriteRegressionFile(Program& p, int16_t endChannel);

// Produce > Regression: asks for the end channel and writes the file.
void ProduceRegression(Program& p);

// The end channel an empty or unreadable answer stands for: every point is written.
constexpr int16_t OpenEndChannel = 32767;
