#pragma once
// The extra line an operation writes under its report when it could not keep everything:
// values cut to the 16-bit range or points that found no room. It is never written when
// nothing was lost, so the ordinary reports stay as they are.
#include <string_view>

#include "program.h"

inline constexpr std::string_view kChannelsCut = " Channels cut to -32768..32767 : ";
inline constexpr std::string_view kCountsCut = " Counts cut to -32768..32767 : ";
inline constexpr std::string_view kPointsLost = " Points lost at the high end : ";

// Writes text and count as a line of the current frame and sounds the 400 Hz warning tone
// for 12 x DelayUnit, long enough to read it; does nothing when count is 0.
void WarnCount(Program& p, std::string_view text, int count);
