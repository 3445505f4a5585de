#pragma once
// Create > Montecarlo and Create > Regular: the erase warning, the questions, the popup, the
// progress lines and the tones around the generators of generate/.
#include <cstdint>
#include <string_view>

#include "program.h"

// events < 1 is the interactive form: the erase warning, the events question and a popup of
// its own. events >= 1 (a series) asks nothing, opens no popup and writes its lines into the
// caller's window. bin is the bin width in channels.
//
// Returns false when no spectrum was made: the warning not answered Y, or bins or a function
// that cannot give one (reported in the window with the error tone). The Spectrum is then as
// it was. A bin is never filled past 32767 counts; the events that would have passed it are
// dropped and counted in one warning at the end.
bool MontecarloSpectrum(Program& p, int32_t events, int16_t bin);

// events < 1 is the interactive form: the erase warning, the events and tolerance questions
// and a popup of its own. events >= 1 (a series) asks nothing, opens no popup, takes the
// automatic tolerance and writes its lines into the caller's window. bin is the bin width.
//
// Each trial writes its "Error : " line. When no trial within RegularTrialLimit comes within
// the tolerance, the counts of the trial closest to the events are kept and a warning says so.
// Returns false when no spectrum was made: the warning not answered Y, or bins or a function
// that cannot give one (reported with the error tone). The Spectrum is then as it was.
bool RegularSpectrum(Program& p, int32_t events, int16_t bin);

// Writes a problem on a line of its own in the current window and sounds the error tone.
void ReportProblem(Program& p, std::string_view text);

// The answer to " How many events ? : " (the question is already on screen): a whole number
// read from one line. Anything that does not read as one, or lies outside 1..limit, is 100.
int32_t AskEvents(Program& p, int32_t limit);
