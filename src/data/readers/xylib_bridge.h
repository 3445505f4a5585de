#pragma once
// The two Canberra formats go through xylib. This is the one place that talks to it: its
// format check, and its reading turned into counts, times and calibration, with every
// exception it throws turned into an error text.
#include <cstddef>
#include <span>
#include <string_view>

#include "data/readers/detector_reading.h"

// xylib's own test for the format ("canberra_cnf", "canberra_mca") on these bytes.
bool XylibAccepts(const char* xylib_format, std::span<const std::byte> bytes);

// The first block of what xylib reads: its last column as counts, its "live time (s)",
// "real time (s)" and "energy calib 0..2" metadata. format_name names the result and starts
// the error texts. The caller has made sure the file is safe to hand over.
DetectorRead XylibRead(const char* xylib_format, std::string_view format_name, std::span<const std::byte> bytes);
