#include "cli/workspace.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>

#include "cli/escape.h"
#include "cli/output_flags.h"
#include "cli/jobs.h"
#include "common/bytes.h"
#include "common/text_scanner.h"
#include "common/numbers.h"
#include "files/config.h"
#include "files/spectrum_file.h"
#include "spectrum/spectrum_text.h"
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

SpectrumReadResult ReadStandardInput(SpectrumData& spectrum) {
  const std::string text(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>{});
  MemoryBytes bytes(text);
  TextScanner scanner(bytes);
  return ParseSpectrum(scanner, spectrum);
}

struct RowOfFile {
  std::vector<TableCell> cells;
  std::string reason;  // why the file gives no row, empty when it does
};

}  // namespace

std::string ReadSpectrumAt(const std::string& path, SpectrumData& spectrum) {
  const SpectrumReadResult r = path == "-" ? ReadStandardInput(spectrum) : ReadSpectrumFile(path, spectrum);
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

int WriteSpectrumTable(const std::vector<std::string>& files, unsigned jobs, const std::string& format,
                       std::vector<std::string> columns, const SpectrumRow& row) {
  TableWriter table(stdout, ChooseTableFormat(format, stdout), std::move(columns));
  ProgressBar bar(static_cast<int64_t>(files.size()));
  FileFailures failures(&bar);
  const auto work = [&files, &row](size_t i) {
    RowOfFile r;
    SpectrumData s;
    r.reason = ReadSpectrumAt(files[i], s);
    if (r.reason.empty()) {
      r.cells.assign(1, TextCell(files[i]));
      r.reason = row(s, r.cells);
    }
    return r;
  };
  const auto emit = [&](size_t i, const RowOfFile& r) {
    if (r.reason.empty())
      table.Row(r.cells);
    else
      failures.Fail(files[i], r.reason);
    bar.Update(static_cast<int64_t>(i + 1));
  };
  RunInOrder<RowOfFile>(files.size(), jobs, work, emit);
  bar.Clear();
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}
