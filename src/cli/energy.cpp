/*
 * Evaluates a file's quadratic calibration and its derivative, and wraps each result in a table
 * cell.
 */
#include "cli/energy.h"

#include <cmath>

double EnergyOf(const EnergyCalibration& c, double channel) {
  return c.offset + channel * (c.slope + channel * c.quadratic);
}

// abs keeps the sign of spread where the calibration falls; the offset has no part.
double EnergySpreadOf(const EnergyCalibration& c, double channel, double spread) {
  return std::abs(c.slope + 2 * c.quadratic * channel) * spread;
}

TableCell EnergyCell(const std::optional<EnergyCalibration>& c, double channel) {
  return c ? RealCell(EnergyOf(*c, channel)) : EmptyCell();
}

TableCell EnergySpreadCell(const std::optional<EnergyCalibration>& c, double channel, double spread) {
  return c ? RealCell(EnergySpreadOf(*c, channel, spread)) : EmptyCell();
}
