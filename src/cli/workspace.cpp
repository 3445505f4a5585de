#include "cli/workspace.h"

#include <cstdio>
#include <utility>

#include "common/numbers.h"
#include "files/config.h"
#include "model/selection.h"
#include "platform/dosfs.h"
#include "platform/text_reader.h"

std::unique_ptr<Workspace> Workspace::Open() {
  std::unique_ptr<Workspace> w(new Workspace);
  Program& p = w->p_;
  BuiltInDefaults(p);
  if (const auto path = dosfs::FindFile(ConfigFileName)) {
    TextReader in;
    if (!in.Open(*path)) {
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
  Note(file, reason);
  failed_ = true;
}

void FileFailures::Note(std::string_view file, std::string_view text) {
  if (bar_ != nullptr) bar_->Clear();
  std::fprintf(stderr, "veldmark: %.*s: %.*s\n", static_cast<int>(file.size()), file.data(),
               static_cast<int>(text.size()), text.data());
}

int WriteSpectrumTable(const std::vector<std::string>& files, const std::string& format,
                       std::vector<std::string> columns, const SpectrumRow& row) {
  return WriteSpectrumRows(files, format, std::move(columns), [&row](const BatchSpectrum& s, SpectrumRows& out) {
    out.rows.resize(1);
    return row(s, out.rows[0]);
  });
}

int WriteSpectrumRows(const std::vector<std::string>& files, const std::string& format,
                      std::vector<std::string> columns, const SpectrumRowsOf& rows) {
  TableWriter table(stdout, ChooseTableFormat(format, stdout), std::move(columns));
  ProgressBar bar(static_cast<int64_t>(files.size()));
  FileFailures failures(&bar);
  BatchSpectrum s;
  SpectrumRows out;
  std::vector<TableCell> cells;
  for (size_t i = 0; i < files.size(); ++i) {
    bar.Update(static_cast<int64_t>(i));
    out.rows.clear();
    out.note.clear();
    std::string reason = ReadBatchSpectrum(files[i], s);
    if (reason.empty()) reason = rows(s, out);
    if (!reason.empty()) {
      failures.Fail(files[i], reason);
      continue;
    }
    for (const std::vector<TableCell>& row : out.rows) {
      cells.assign(1, TextCell(files[i]));
      cells.insert(cells.end(), row.begin(), row.end());
      table.Row(cells);
    }
    if (!out.note.empty()) failures.Note(files[i], out.note);
  }
  bar.Clear();
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}
