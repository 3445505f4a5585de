/*
 * Prepares the program state for batch commands and runs their loop over many files. For each file
 * a work step reads the spectrum and computes its rows or a reason for failing, and an emit step
 * turns that into table rows, messages and progress. Messages go through FileFailures, which wipes
 * the bar first and remembers whether anything failed. That memory becomes the exit status, so it
 * is read last.
 */
#include "cli/workspace.h"

#include <cstdio>
#include <utility>

#include "cli/escape.h"
#include "cli/output_flags.h"
#include "cli/jobs.h"
#include "common/bytes.h"
#include "common/text_scanner.h"
#include "common/numbers.h"
#include "files/config.h"
#include "cli/jobs.h"
#include "model/selection.h"
#include "platform/dosfs.h"
#include "platform/text_reader.h"

std::unique_ptr<Workspace> Workspace::Open() {
  // The constructor is private, which keeps std::make_unique from calling it.
  std::unique_ptr<Workspace> w(new Workspace);
  Program& p = w->p_;
  // Comes before the parsing, which then works on a Program that already holds the defaults; with
  // no file they are all there is.
  BuiltInDefaults(p);
  if (const auto path = dosfs::FindFile(ConfigFileName)) {
    TextReader in;
    if (!in.Open(*path)) {
      // The status of this temporary object is lost; the nullptr tells the caller of the failure.
      FileFailures().Fail(*path, "cannot be read");
      return nullptr;
    }
    ParseConfiguration(in, p);
  }
  return w;
}

void BuiltInDefaults(Program& p) {
  SettingsState& s = p.Settings;
  s.DataPath = std::string(1, '.');
  s.DefaultOp = '+';
  s.Separator = ',';
  s.CreationFirstChannel = 100;
  s.CreationEndChannel = 300;
  s.BinDimension = 1;
  s.RandomQuality = 1;
  ModelState& m = p.Model;
  SetSelection(m, "6+2");
  m.ParameterTable = {};
  m.ParameterTable[1] = 1000;  // a Gaussian of height 1000 at channel 200, width 15,
  m.ParameterTable[2] = 200;   // on a background of 50
  m.ParameterTable[3] = 15;
  m.ParameterTable[4] = 50;
}

void FileFailures::Fail(std::string_view file, std::string_view reason) {
  Say(file, reason);
  failed_ = true;
}

void FileFailures::Note(std::string_view file, std::string_view text) {
  if (RunOutputFlags().quiet) return;
  Say(file, text);
}

void FileFailures::Say(std::string_view file, std::string_view text) {
  if (bar_ != nullptr) bar_->Clear();
  // Names and reasons may hold bytes from outside, which must not reach a terminal raw.
  const std::string line = "veldmark: " + EscapedText(file) + ": " + EscapedText(text) + "\n";
  std::fputs(line.c_str(), stderr);
}

namespace {

// What the workers hand back for one file: its rows, or why it gives none.
struct RowsOfFile {
  SpectrumRows out;
  std::string reason;  // empty when the file gives its rows
};

}  // namespace

int WriteSpectrumTable(const std::vector<std::string>& files, unsigned jobs, const std::string& format,
                       std::vector<std::string> columns, const SpectrumRow& row) {
  // Capturing row by reference is enough, since the lambda is not used after this call returns. It
  // gets exactly one row to fill.
  return WriteSpectrumRows(files, jobs, format, std::move(columns), [&row](const BatchSpectrum& s, SpectrumRows& out) {
    out.rows.resize(1);
    return row(s, out.rows[0]);
  });
}

int WriteSpectrumRows(const std::vector<std::string>& files, unsigned jobs, const std::string& format,
                      std::vector<std::string> columns, const SpectrumRowsOf& rows) {
  TableWriter table(stdout, ChooseTableFormat(format, stdout), std::move(columns));
  ProgressBar bar(static_cast<int64_t>(files.size()));
  // Keeps a pointer to bar, so bar must be declared first and outlive it.
  FileFailures failures(&bar);
  const auto work = [&files, &rows](size_t i) {
    RowsOfFile r;
    BatchSpectrum s;
    r.reason = ReadBatchSpectrum(files[i], s);
    if (r.reason.empty()) r.reason = rows(s, r.out);
    return r;
  };
  std::vector<TableCell> cells;
  // Uses cells, table, failures and bar without a lock, so calls to it must not overlap.
  const auto emit = [&](size_t i, const RowsOfFile& r) {
    if (!r.reason.empty()) {
      failures.Fail(files[i], r.reason);
    } else {
      for (const std::vector<TableCell>& row : r.out.rows) {
        // The file name becomes the first cell, so columns needs one name more than a row from the
        // callback has cells.
        cells.assign(1, TextCell(files[i]));
        cells.insert(cells.end(), row.begin(), row.end());
        table.Row(cells);
      }
      if (!r.out.note.empty()) failures.Note(files[i], r.out.note);
    }
    bar.Update(static_cast<int64_t>(i + 1));
  };
  RunInOrder<RowsOfFile>(files.size(), jobs, work, emit);
  // Aligned columns are printed only in Finish, and on a shared terminal the bar would stand in
  // their way.
  bar.Clear();
  // A failed write to stdout makes the status 1 even when every file gave its rows.
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}
