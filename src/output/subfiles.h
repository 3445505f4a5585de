#pragma once
// Produce > Sub-files: the counts of the spectrum in memory dealt out at random, one by
// one, among 1 to 10 new spectrum files with its channels, so that for every point the
// files' shares add up to its count. The counts leave the spectrum in memory as they go.
#include <cstdint>
#include <string>
#include <string_view>

#include "program.h"

constexpr int MaxSubFiles = 10;

// The progress after point j of count: 100 j / count, rounded, halves away from zero.
int SubFileProgress(int j, int count);

// The whole command. When a file cannot be created or written, it says which one and why
// with the error tone, and the spectrum in memory keeps its counts; no file is left half
// written.
void DivideIntoSubFiles(Program& p);
