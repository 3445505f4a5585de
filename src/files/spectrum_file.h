#pragma once
// The spectrum file: a "MOLVIRA" header line, then one "X Y" line per point, CR LF ends.
#include <string>

#include "program.h"

enum class SpectrumReadStatus { Ok, NotFound, BadHeader, BadNumber };

struct SpectrumReadResult {
  SpectrumReadStatus status = SpectrumReadStatus::NotFound;
  int badLine = 0;  // the line of the number that did not read (BadNumber)
};

// Reads the file at a POSIX path into spectrum; spectrum is left untouched unless it is Ok.
SpectrumReadResult ReadSpectrumFile(const std::string& path, SpectrumData& spectrum);
std::string FormatSpectrumFile(const SpectrumData& spectrum);

// File > Load: asks for a name in DataPath and replaces the spectrum; sets NameInput, LoadOk.
void LoadSpectrum(Program& p);
// File > Save (name empty: asks for it), keeping a replaced file as its BAK backup.
void SaveSpectrum(Program& p, std::string name);
// File > New: after the erase warning, empties the spectrum.
void NewSpectrum(Program& p);
