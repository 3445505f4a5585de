#pragma once
// A spectrum as plain text: header lines (those starting with "#", and text lines before the
// first line of numbers) are passed over, then each line holds a count (its channel is its
// index from 0) or a channel and a count. Fields are separated by blanks, tabs, commas or
// semicolons; counts may be integers or reals. Blank lines and "#" lines may come anywhere.
// No signature tells such a file, so this reader is only ever tried on purpose.
#include <string_view>

#include "data/readers/detector_reading.h"

DetectorRead ReadHeadedText(std::string_view text);
