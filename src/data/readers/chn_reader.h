#pragma once
// Ortec's binary CHN file: a 32-byte header, one 32-bit count per channel, then a trailer
// with the energy calibration.
#include <cstddef>
#include <span>

#include "data/readers/detector_reading.h"

DetectorRead ReadChn(std::span<const std::byte> bytes);
