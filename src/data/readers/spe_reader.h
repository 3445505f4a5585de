#pragma once
// The IAEA text spectrum (Maestro's SPE): sections that start with a "$KEYWORD:" line.
// $DATA: gives "first last" and then the counts; $MEAS_TIM: "live real" in seconds;
// $MCA_CAL: (a coefficient count, then the coefficients) or else $ENER_FIT: ("offset slope")
// the energy calibration.
#include <string_view>

#include "data/readers/detector_reading.h"

DetectorRead ReadSpe(std::string_view text);
