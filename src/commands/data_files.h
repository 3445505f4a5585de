#pragma once
// The files the output and series commands write into the data folder: where a name lands,
// how a spectrum is written there, and how a file that cannot be written is reported.
#include <string>
#include <string_view>

#include "program.h"

struct FileTarget {
  std::string path;   // the POSIX path to write, when error is empty
  std::string error;  // why the name cannot be written, as a short reason
};

// The POSIX path a DOS-style name stands for. An existing file of another letter case is
// the one replaced, so a folder never ends up with two spellings of one name. A wildcard
// names no single file, and a missing folder gives no place to create one.
FileTarget ResolveTarget(std::string_view dosName);

// " Cannot write NAME : reason" on a line of its own in the current window, then note (when
// given) on the next line, then the error tone; both lines are on display while it sounds.
void ReportFileFailure(Program& p, std::string_view name, std::string_view reason, std::string_view note = {});

// Writes the spectrum in memory as file name of the data folder, through a temporary file
// that takes the name only when complete; empty on success, else why not.
[[nodiscard]] std::string WriteSpectrumAs(const Program& p, std::string_view name);
