#pragma once
// The spectrum file on disk: reading it, and File > Load, Save and New.
#include <string>

#include "data/vlm_text.h"
#include "program.h"

// Reads the file at a POSIX path into spectrum; spectrum is left untouched unless it is Ok.
// NotFound carries the errno value of the failed open.
SpectrumReadResult ReadSpectrumFile(const std::string& path, SpectrumData& spectrum);

// File > Load: asks for a name in DataPath and replaces the spectrum; sets NameInput, LoadOk.
void LoadSpectrum(Program& p);
// File > Save (name empty: asks for it), keeping a replaced file as its BAK backup.
void SaveSpectrum(Program& p, std::string name);
// File > New: after the erase warning, empties the spectrum.
void NewSpectrum(Program& p);
