#pragma once
// The files for the three regression programs: ZOR.EXE (*.ROZ), MIRTA.EXE (*.MRT) and
// TOVA.EXE (*.TOV). Each begins with the heading lines and then holds one data line per
// point, in the form its program reads.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/points.h"
#include "data/settings.h"

// The extension and program of a RegressionTarget; both empty for a target outside 1..3.
std::string_view RegressionExtension(int16_t target);
std::string_view RegressionProgram(int16_t target);

// The file's name: currentName up to and including its first ".", then the extension, cut
// to 12 characters. A name without a "." gives the extension alone.
std::string RegressionFileName(std::string_view currentName, std::string_view extension);

// The heading lines in use: HeadingLines 1..HeadingCount.
std::span<const std::string> HeadingInUse(const SettingsState& s);

// The whole file for a target in 1..3: the heading lines, then the points from the first one
// with a count other than 0 to the last one whose channel is not above endChannel.
std::string FormatRegressionFile(std::span<const std::string> heading, const SpectrumData& d, int16_t target,
                                 int16_t endChannel);

// The end channel an empty or unreadable answer stands for: every point is written.
constexpr int16_t OpenEndChannel = 32767;
