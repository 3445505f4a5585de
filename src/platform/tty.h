#pragma once
// Whether a standard stream goes to a terminal, which decides how the batch commands lay
// out their tables and whether they show a progress bar.
#include <cstdio>

bool IsTerminal(std::FILE* stream);
