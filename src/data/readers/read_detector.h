#pragma once
// The front door of the detector readers: a file's bytes to a spectrum, by its signature.
#include <cstddef>
#include <span>

#include "data/readers/detect.h"
#include "data/readers/detector_reading.h"

// The reader of format, whatever the bytes' signature; None gives an error.
DetectorRead ReadDetectorFile(std::span<const std::byte> bytes, DetectorFormat format);
// The reader DetectDetectorFormat picks. Headed text is never guessed: a file without a
// signature gives an error, and the caller may try ReadHeadedText.
DetectorRead ReadDetectorFile(std::span<const std::byte> bytes);
