#pragma once
// The channel figures of the batch commands in keV, by a file's energy calibration.
#include <optional>

#include "cli/table.h"
#include "data/readers/detector_reading.h"

// The energy of a channel: offset + slope * channel + quadratic * channel^2.
double EnergyOf(const EnergyCalibration& c, double channel);
// A spread or error at channel in keV: the channel's one times the slope of the calibration
// there (|slope + 2 quadratic channel|).
double EnergySpreadOf(const EnergyCalibration& c, double channel, double spread);

// The cells of --energy, empty without a calibration.
TableCell EnergyCell(const std::optional<EnergyCalibration>& c, double channel);
TableCell EnergySpreadCell(const std::optional<EnergyCalibration>& c, double channel, double spread);
