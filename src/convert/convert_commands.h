#pragma once
// The Convert menu: Import, Bin-Import, Make Y-Data and Make X-Data. Each reads a file from
// DataPath and writes a spectrum file beside it; none of them touches the spectrum in
// memory, except that a WK1 spreadsheet chosen for Import or Bin-Import is read into it.
#include <functional>
#include <optional>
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

// Where a conversion goes: the name shown, its POSIX path, or why there is none.
struct ConversionTarget {
  std::string name;
  std::string path;   // empty when there is none
  std::string error;  // why there is none
};

// The output for the input inputName at inputPath: its converted name (ConvertedName), unless
// that is the input file itself (by another letter case, or through a link), which must never
// be overwritten while it is read; then the first of NAME1.EXT, NAME2.EXT, ... that names no
// file yet. where gives the path of a name, nullopt when its folder is missing.
ConversionTarget ChooseConversionTarget(std::string_view inputName, const std::string& inputPath,
                                        std::string_view extension, std::string_view fixedName,
                                        const std::function<std::optional<std::string>(const std::string&)>& where);
