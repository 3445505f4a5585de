#pragma once
// Produce > Sub-files: the counts of the spectrum in memory dealt out among 1 to 10 new
// spectrum files with its channels (output/subfiles). The counts leave the spectrum in
// memory as they go.
#include "program.h"

// The whole command. When a file cannot be created or written, it says which one and why
// with the error tone, and the spectrum in memory keeps its counts; no file is left half
// written.
void DivideIntoSubFiles(Program& p);
