#include "cli/workspace.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "cli/escape.h"
#include "common/numbers.h"
#include "files/config.h"
#include "files/spectrum_file.h"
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
  m.FunctionSelection = std::string(SelectionSize, ' ');
  m.FunctionSelection.replace(0, 3, "6+2", 3);
  m.SelectionLength = 3;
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
  // Names and reasons may hold bytes from outside, which must not reach a terminal raw.
  const std::string line = "veldmark: " + EscapedText(file) + ": " + EscapedText(text) + "\n";
  std::fputs(line.c_str(), stderr);
}

std::string ReadSpectrumAt(const std::string& path, SpectrumData& spectrum) {
  const SpectrumReadResult r = ReadSpectrumFile(path, spectrum);
  switch (r.status) {
    case SpectrumReadStatus::Ok: return {};
    case SpectrumReadStatus::BadHeader: return "not in VELDMARK format (no MOLVIRA header): convert it first";
    case SpectrumReadStatus::BadNumber: return "bad number in line " + FormatInt(r.badLine);
    case SpectrumReadStatus::NotFound: break;
  }
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return "no such file";
  if (std::filesystem::is_directory(status)) return "is a folder";
  return "cannot be read: " + dosfs::Reason(r.openError != 0 ? r.openError : EIO);
}

int WriteSpectrumTable(const std::vector<std::string>& files, const std::string& format,
                       std::vector<std::string> columns, const SpectrumRow& row) {
  TableWriter table(stdout, ChooseTableFormat(format, stdout), std::move(columns));
  ProgressBar bar(static_cast<int64_t>(files.size()));
  FileFailures failures(&bar);
  SpectrumData s;
  std::vector<TableCell> cells;
  for (size_t i = 0; i < files.size(); ++i) {
    bar.Update(static_cast<int64_t>(i));
    std::string reason = ReadSpectrumAt(files[i], s);
    if (reason.empty()) {
      cells.assign(1, TextCell(files[i]));
      reason = row(s, cells);
    }
    if (reason.empty())
      table.Row(cells);
    else
      failures.Fail(files[i], reason);
  }
  bar.Clear();
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}
