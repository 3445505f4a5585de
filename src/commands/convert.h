#pragma once
// The Convert menu: Import, Bin-Import, Make Y-Data and Make X-Data. Each reads a file from
// DataPath and writes a spectrum file beside it; none of them touches the spectrum in
// memory, except that a WK1 spreadsheet chosen for Import or Bin-Import is read into it.
#include "convert/conversion.h"
#include "convert/import.h"
#include "program.h"

enum class ImportMode { Plain, Bin };

// Import (every data line one point) or Bin-Import (every BIN lines one point).
void ImportCommand(Program& p, ImportMode mode);
// Make Y-Data (every number an X with one constant Y) or Make X-Data (every number a Y,
// X counting up from 0 by a step).
void MakeDataCommand(Program& p, MakeMode mode);

// The " Import from :" chooser, starting at the detected code (not Unknown); returns the
// code settled on. Leaves a fresh frame (10, 10, 50, 3) open.
ImportFormat ChooseImportFormat(Program& p, ImportFormat detected);
