#pragma once
// veldmark --init [DIR]: makes a folder a workspace of its own, from the demo workspace that
// the program carries inside itself.
#include <iosfwd>
#include <string>

// Makes dir (the current folder when empty; made, with any missing folders above it, when it
// is not there) a workspace: MOLVIRA.CFG, EGAVGA.BGI and data/ with the demo spectra. It
// never replaces anything: when one of those files is there already, or something cannot be
// made, it says so on err and leaves the folder as it found it. On success it lists what it
// made on out and how to start. Returns the exit code: 0, or 1 when nothing was made.
int InitWorkspace(const std::string& dir, std::ostream& out, std::ostream& err);

// What follows the missing-configuration error line on a terminal: how to make a workspace.
extern const char* const InitHint;
