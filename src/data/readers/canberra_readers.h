#pragma once
// Canberra's two spectrum files, read by xylib once the bytes are known to be safe for it.
#include <cstddef>
#include <span>

#include "data/readers/detector_reading.h"

// Genie-2000 CNF ("CAM"): a header of 48-byte records that point at the acquisition,
// calibration and channel blocks.
DetectorRead ReadCanberraCnf(std::span<const std::byte> bytes);
// AccuSpec MCA: a 1024-byte header and 2048 32-bit counts.
DetectorRead ReadCanberraMca(std::span<const std::byte> bytes);
