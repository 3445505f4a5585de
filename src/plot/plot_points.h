#pragma once
// The points of a spectrum (16-bit channels and counts) as reals, held for a plot request
// to point into: the viewer and the command line plot the program's own spectra this way.
#include <vector>

#include "data/points.h"

struct PlotPoints {
  std::vector<double> x, y;
  PointSpan<double> View() const { return {x, y}; }
};

inline PlotPoints PlotPointsOf(PointsView points) {
  PlotPoints p;
  p.x.assign(points.x.begin(), points.x.end());
  p.y.assign(points.y.begin(), points.y.end());
  return p;
}
