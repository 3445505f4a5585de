#pragma once
// A spectrum file of any supported kind as the batch commands read it: every point,
// however many, with counts as reals, and what an analyser's file says of the measurement.
#include <optional>
#include <string>
#include <vector>

#include "data/points.h"
#include "data/readers/detector_reading.h"

struct BatchSpectrum {
  std::string path;           // the file's name as it was given
  std::string format;         // "veldmark", or the detector format's name ("IAEA SPE", ...)
  std::vector<double> x, y;   // channels and counts, in the file's order
  std::optional<double> liveTime, realTime;  // seconds
  std::optional<EnergyCalibration> calibration;
  PointSpan<double> points() const { return {x, y}; }
};

// The file at path: a spectrum file of the program's own (a MOLVIRA header, all its points),
// an analyser's file (by its signature), or else a text of one or two columns after a
// header. Empty on success, else the reason for the stderr line.
std::string ReadBatchSpectrum(const std::string& path, BatchSpectrum& spectrum);

// The spectrum of an analyser's or a text file as channels and counts.
void TakeDetectorSpectrum(DetectorSpectrum&& from, BatchSpectrum& to);
