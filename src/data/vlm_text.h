#pragma once
// The spectrum file's text: a "MOLVIRA" header line, then one "X Y" line per point, CR LF
// line ends. Reading and writing here touch no file; the file commands hand the text in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_scanner.h"
#include "data/points.h"

enum class SpectrumReadStatus { Ok, NotFound, BadHeader, BadNumber };

struct [[nodiscard]] SpectrumReadResult {
  SpectrumReadStatus status = SpectrumReadStatus::NotFound;
  int badLine = 0;    // the line of the number that did not read (BadNumber)
  int openError = 0;  // why the file did not open, an errno value (NotFound from a file only)
  // The points the file holds (Ok): more than PointCount when it holds more than 420. The
  // points past 420 are counted up to the first that does not read.
  int64_t filePoints = 0;
};

// Reads a spectrum from the text in: the first 7 characters must be "MOLVIRA", then up to
// 420 points, two numbers each, the rest of each point's line skipped. spectrum is left
// untouched unless the result is Ok; never NotFound.
SpectrumReadResult ParseSpectrum(TextScanner& in, SpectrumData& spectrum);
SpectrumReadResult ParseSpectrumText(std::string_view text, SpectrumData& spectrum);

// Every point of a spectrum file's text, however many, by the same reading: for the batch
// commands, which are not bound to 420 points. x and y are left untouched unless it is Ok.
SpectrumReadResult ParseAllSpectrumPoints(TextScanner& in, std::vector<int16_t>& x, std::vector<int16_t>& y);

// The file's text for the points 1..PointCount.
std::string FormatSpectrumFile(const SpectrumData& spectrum);
