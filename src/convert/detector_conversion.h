#pragma once
// A detector spectrum as the points of a converted file: one point a channel (channel
// number, count rounded half away from zero), or with a bin one point a group of bin
// channels, as Bin-Import groups data lines. A spectrum file holds 16-bit numbers, so a
// count or a group total above 32767 makes the conversion fail as a whole: nothing of it
// is to be written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/import.h"
#include "data/readers/detector_reading.h"

// The channels first..last of a spectrum, both included.
struct ChannelWindow {
  int64_t first = 0, last = 0;
};

struct DetectorPoints {
  std::vector<DataPoint> points;
  // Why there are none: the channels of the point whose count is above 32767, or another
  // reason; both empty on success.
  std::optional<int16_t> countTooLargeAt;
  std::string error;
  bool ok() const { return !countTooLargeAt && error.empty(); }
};

// The points of spectrum: every channel (no window), or every channel of the window, where
// a channel the file does not hold counts 0 (a window that holds none of its channels is
// an error). bin 0 or 1 gives a point a channel; a last group of fewer channels is dropped.
DetectorPoints DetectorSpectrumPoints(const DetectorSpectrum& spectrum, int bin,
                                      std::optional<ChannelWindow> window = std::nullopt);

// What a file was found to hold, for the conversion's frame: "IAEA SPE spectrum : 1024
// channels, live 296 s" (the live time rounded to the second, left out when unknown).
std::string DetectorSummary(const DetectorSpectrum& spectrum);
