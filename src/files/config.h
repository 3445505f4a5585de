#pragma once
// MOLVIRA.CFG: every setting that outlives a run, read once at start and written on request.
#include <string>

#include "program.h"

class TextScanner;

constexpr const char* ConfigFileName = "MOLVIRA.CFG";

// Start-up: reads the file, or writes the error line and ends the program (exit code 0).
void ReadConfiguration(Program& p);
// Options > Save conf.: writes the file; shows nothing unless the write fails.
void SaveConfiguration(Program& p);

// The file's text read into the program's settings, model and shell (the video mode applied),
// and the text written from them.
void ParseConfiguration(TextScanner& in, Program& p);
std::string FormatConfiguration(const Program& p);
