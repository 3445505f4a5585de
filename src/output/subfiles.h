#pragma once
// The sub-files of a spectrum: its counts dealt out at random, one by one, among 1 to 10 new
// spectrum files with its channels, so that for every point the files' shares add up to its
// count.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/random.h"

constexpr int MaxSubFiles = 10;

// What every sub-file begins with: the spectrum files' header line.
inline constexpr std::string_view SubFileHeader = "MOLVIRA\r\n";

// The shares of files 1..files (slot 0 unused) of one count, dealt one event at a time, each
// to a file drawn at random.
using SubFileShares = std::array<int32_t, MaxSubFiles + 1>;
SubFileShares DealCount(RandomGenerator& rng, int16_t count, int files);

// The line of a point in a sub-file: its channel and the file's share.
std::string SubFileLine(int16_t x, int32_t share);

// The progress after point j of count: 100 j / count, rounded, halves away from zero.
int SubFileProgress(int j, int count);
