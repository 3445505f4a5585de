#pragma once
// The Convert menu: Import, Bin-Import, Make Y-Data and Make X-Data. Each reads a file from
// DataPath and writes a spectrum file beside it; none of them touches the spectrum in
// memory, except that a WK1 spreadsheet chosen for Import or Bin-Import is read into it.
#include <string>
#include <string_view>

#include "program.h"

enum class ImportMode { Plain, Bin };
enum class MakeMode { YData, XData };

// Import (every data line one point) or Bin-Import (every BIN lines one point).
void ImportCommand(Program& p, ImportMode mode);
// Make Y-Data (every number an X with one constant Y) or Make X-Data (every number a Y,
// X counting up from 0 by a step).
void MakeDataCommand(Program& p, MakeMode mode);

// The name of a converted file: the input name up to and including its first "." followed
// by extension, or fixedName when the input already has that extension (the text after the
// first ".", or the first three characters of a name without one; letter case ignored).
std::string ConvertedName(std::string_view inputName, std::string_view extension, std::string_view fixedName);
