#pragma once
// The setting a batch command runs in: a program without a screen whose settings and model
// come from MOLVIRA.CFG in the current folder when there is one, else from built-in
// defaults (those of the demo workspace), and the reporting of files that fail.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/progress.h"
#include "cli/batch_input.h"
#include "cli/table.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "program.h"

class Workspace {
 public:
  // nullptr, after saying so on stderr, when a MOLVIRA.CFG is there but cannot be read.
  static std::unique_ptr<Workspace> Open();

  Program& program() { return p_; }

 private:
  Workspace() = default;
  HeadlessBackend backend_;  // no keys: nothing a batch command calls reads one
  Console con_{backend_};
  Program p_{con_};
};

// The settings and model that stand in for a missing MOLVIRA.CFG.
void BuiltInDefaults(Program& p);

// The exit status of a run over many files, and the stderr lines of the ones that failed.
class FileFailures {
 public:
  explicit FileFailures(ProgressBar* bar = nullptr) : bar_(bar) {}
  // "veldmark: FILE: reason" on stderr.
  void Fail(std::string_view file, std::string_view reason);
  // A line that is no failure: "veldmark: FILE: text"; none with --quiet.
  void Note(std::string_view file, std::string_view text);
  int Status() const { return failed_ ? 1 : 0; }

 private:
  void Say(std::string_view file, std::string_view text);
  ProgressBar* bar_;
  bool failed_ = false;
};

// The run of info, integral and fit: each file read whole, of any supported kind, or standard
// input for - (ReadBatchSpectrum), and handed to row, which fills in its cells or returns why
// the file gives none; the table (columns, in format) on stdout in the order of the files, a
// progress bar over the files, the failures on stderr. The files are shared by jobs workers,
// so row must be safe to call from several threads at once. Returns the exit status.
using SpectrumRow = std::function<std::string(const BatchSpectrum& s, std::vector<TableCell>& cells)>;
int WriteSpectrumTable(const std::vector<std::string>& files, unsigned jobs, const std::string& format,
                       std::vector<std::string> columns, const SpectrumRow& row);

// What a command that writes any number of rows for a file (none too) makes of one: each row
// holds the cells after the file's; note, when not empty, is said on stderr without failing.
struct SpectrumRows {
  std::vector<std::vector<TableCell>> rows;
  std::string note;
};
// The same run for such a command; rows returns why the file gives none, or empty.
using SpectrumRowsOf = std::function<std::string(const BatchSpectrum& s, SpectrumRows& out)>;
int WriteSpectrumRows(const std::vector<std::string>& files, unsigned jobs, const std::string& format,
                      std::vector<std::string> columns, const SpectrumRowsOf& rows);
