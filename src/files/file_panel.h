#pragma once
// The listing of the data folder under the File and Convert menus, and the two questions
// that change what it lists: the data path and the file filter.
#include <string>
#include <vector>

#include "program.h"

// Writes the two header lines and up to 52 names (four columns of 13 rows from row 13) in the
// current colours of the whole-screen window. Every call searches the folder twice; its
// entries are read again whenever it may have changed.
void DrawFilePanel(Program& p);
// The names the panel places, in the order it places them: the spectrum files first, then
// the other files the filter matches.
std::vector<std::string> FilePanelNames(Program& p);

// File > Path: replaces DataPath with a typed line (at most 79 characters).
void AskPath(Program& p);
// Options > Filter: replaces FileFilter with a typed line (at most 15 characters).
void AskFilter(Program& p);
