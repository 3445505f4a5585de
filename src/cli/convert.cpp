// veldmark convert [--bin N] [--out DIR] [--force] FILE...: Convert > Import (or Bin-Import)
// of each file, with the format the detection gives.
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/inputs.h"
#include "cli/jobs.h"
#include "cli/run_outputs.h"
#include "cli/table.h"
#include "cli/workspace.h"
#include "commands/convert_files.h"
#include "commands/detector_input.h"
#include "common/numbers.h"
#include "convert/conversion.h"
#include "convert/detector_conversion.h"
#include "convert/import.h"
#include "convert/spread_import.h"
#include "convert/spreadsheet.h"
#include "data/readers/detect.h"
#include "data/readers/headed_text_reader.h"
#include "data/readers/read_detector.h"
#include "data/vlm_text.h"
#include "platform/block_file.h"
#include "platform/dosfs.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: veldmark convert [--bin N] [--channels FIRST LAST] [--out DIR] [--force] [--separator C] "
    "[--format tsv|table|json] [--jobs N] [--files-from F] [FILE]...";

const char* FormatName(ImportFormat f) {
  switch (f) {
    case ImportFormat::Veldmark: return "veldmark";
    case ImportFormat::Blank: return "blank";
    case ImportFormat::Separated: return "separator";
    case ImportFormat::Lotus: return "wk1";
    case ImportFormat::Unknown: break;
  }
  return "unknown";
}

// The files a folder stands for: the kinds convert reads, by their usual extensions. Files
// of the program's own (VLM, BIN) are left out: they need no conversion.
bool IsForeignDataName(const std::string& name) {
  return HasExtension(name, {"TXT", "DAT", "CSV", "PRN", "ASC", "WK1", "SPE", "CHN", "CNF", "MCA", "N42", "XML"});
}

// Moves the progress bar on as the bytes of the current file are read.
// No bar: the files are shared by workers, and the bar counts whole files.
class BarSink : public ConversionSink {
 public:
  BarSink(ProgressBar* bar, const ImportReader& in, int64_t before) : bar_(bar), in_(in), before_(before) {}
  void Progress() override {
    if (bar_ != nullptr) bar_->Update(before_ + in_.BytesRead());
  }
  void ReadTo(int64_t bytes) override {
    if (bar_ != nullptr) bar_->Update(before_ + bytes);
  }

 private:
  ProgressBar* bar_;
  const ImportReader& in_;
  int64_t before_;
};

struct Settings {
  int bin = 0;  // 0: Import, else the group size of Bin-Import
  char separator = ',';
  std::string outDir;
  bool force = false;
  std::optional<ChannelWindow> channels;  // analyser and headed text files: these channels only
  unsigned threads = 1;  // the threads that share the lines of one large file
};

// Below this a file is read in pieces on one thread: starting threads would cost more than
// they save.
constexpr int64_t kSpreadBytes = int64_t{8} << 20;

// The data lines of in into lines: a large two-column text over s.threads threads, read in
// blocks at offsets; anything else in pieces from where in stands.
ConversionOutcome ConvertText(const std::string& input, ImportFormat format, const Settings& s, ImportFile& in,
                              PointLines& lines, ConversionSink& sink) {
  if (format == ImportFormat::Blank && s.bin == 0 && s.threads > 1) {
    BlockFile file;
    if (file.Open(input) == 0 && file.Size() >= kSpreadBytes)
      return ConvertPlainBlocks(file, s.separator, lines, sink, s.threads);
  }
  return ConvertDataLines(in, format, s.separator, s.bin, lines, sink);
}

struct Converted {
  std::string error;  // empty when the output was written
  std::string output;
  ImportFormat format = ImportFormat::Unknown;
  std::string formatName;  // the table's format column
  int64_t points = 0;
  int64_t saturated = 0;
  bool overflow = false;  // a WK1 sheet of more than 420 points
};

// The format of an input from its first line, or else the analyser's file or headed text
// it is (detector holds its reading then); the reason when it is not to be converted.
std::string DetectFormat(ImportReader& in, const std::string& path, const Settings& s, ImportFormat& format,
                         std::optional<DetectorRead>& detector) {
  format = DetectImportFormat(in.ReadLine(255), s.separator);
  // As in the menu: an analyser's file once no text kind matched, before the worksheet's
  // byte sum; a text of numbers after a header only when nothing else did.
  if (format == ImportFormat::Unknown || format == ImportFormat::Lotus) detector = ReadDetectorInput(path);
  if (!detector && format == ImportFormat::Unknown) {
    const FileStart text = ReadFileStart(path, MaxDetectorFileBytes);
    if (!text.error.empty()) return "cannot be read: " + text.error;
    if (!text.whole) return "data format unknown";
    DetectorRead read = ReadHeadedText(AsText(text.bytes));
    if (!read.ok()) return "data format unknown (" + read.error() + ")";
    detector = std::move(read);
  }
  if (detector) return detector->ok() ? std::string() : detector->error();
  if (s.channels) return "--channels takes only analyser and headed text files";
  // The menu asks before it imports such a file again; here nobody can answer Y.
  if (format == ImportFormat::Veldmark && s.bin == 0) return "already in VELDMARK format: not converted";
  return {};
}

// The points of an analyser's file or a headed text; c.error says why there are none.
DetectorPoints PointsOfDetector(const DetectorSpectrum& spectrum, const Settings& s, Converted& c) {
  c.formatName = spectrum.format;
  DetectorPoints points = DetectorSpectrumPoints(spectrum, s.bin, s.channels);
  if (points.countTooLargeAt)
    c.error = "counts above 32767 at chn. " + FormatInt(*points.countTooLargeAt) + ": not converted";
  else if (!points.error.empty())
    c.error = points.error + ": not converted";
  c.points = static_cast<int64_t>(points.points.size());
  return points;
}

void WritePoints(const DetectorPoints& points, ByteSink& sink) {
  PointLines lines(sink);
  lines.Header();
  for (const DataPoint& pt : points.points) lines.Point(pt.x, pt.y);
  lines.Flush();
}

// The points of an analyser's file or a headed text into the output, whole or not at all.
Converted ConvertDetector(const DetectorSpectrum& spectrum, const std::string& output, const Settings& s) {
  Converted c;
  const DetectorPoints points = PointsOfDetector(spectrum, s, c);
  if (!c.error.empty()) return c;
  OutputFile out;
  if (const std::string error = out.Open(output); !error.empty()) {
    c.error = "cannot write " + output + ": " + error;
    return c;
  }
  WritePoints(points, out);
  if (const std::string error = out.Commit(); !error.empty()) c.error = "cannot write " + output + ": " + error;
  return c;
}

// What a conversion of data lines came to, told in c.
void TakeOutcome(const ConversionOutcome& o, const std::string& output, Converted& c) {
  if (o.badLine > 0)
    c.error = "bad number in line " + FormatInt(o.badLine) + ": nothing written";
  else if (!o.readError.empty())
    c.error = "cannot be read: " + o.readError;
  else if (!o.writeError.empty())
    c.error = "cannot write " + output + ": " + o.writeError;
  c.points = o.points;
  c.saturated = o.saturated;
}

// What reading a sheet gave into c: false, with c.error, when it could not be read.
bool TakeSheet(const SpreadsheetResult& r, const SpectrumData& sheet, Converted& c) {
  if (!r.error.empty()) {
    c.error = "cannot be read: " + r.error;
    return false;
  }
  c.overflow = r.overflow;
  c.points = sheet.PointCount;
  return true;
}

// Writes the output of an input of a known format whole or not at all.
Converted ConvertOne(const std::string& input, ImportFormat format, const std::string& output, const Settings& s,
                     ImportFile& in, ProgressBar* bar, int64_t before) {
  Converted c;
  c.format = format;
  c.formatName = FormatName(format);
  if (c.format == ImportFormat::Lotus) {
    // The sheet is read as the spectrum it holds, as the menu reads it, and saved.
    SpectrumData sheet;
    if (!TakeSheet(ReadSpreadsheetFile(input, sheet), sheet, c)) return c;
    c.error = dosfs::WriteFileAtomic(output, FormatSpectrumFile(sheet));
    if (!c.error.empty()) c.error = "cannot write " + output + ": " + c.error;
    return c;
  }
  // Text formats hold data from the first line on; the own format goes on after its header.
  if (c.format != ImportFormat::Veldmark && !in.Rewind()) {
    c.error = "cannot be read: " + in.ReadError();
    return c;
  }
  OutputFile out;
  if (const std::string error = out.Open(output); !error.empty()) {
    c.error = "cannot write " + output + ": " + error;
    return c;
  }
  PointLines lines(out);
  lines.Header();
  BarSink sink(bar, in, before);
  ConversionOutcome o = ConvertText(input, c.format, s, in, lines, sink);
  FinishConversion(out, o);
  TakeOutcome(o, output, c);
  return c;
}

// Where an input's output goes, beside it or in --out.
ConversionTarget TargetOf(const std::string& input, const Settings& s) {
  const fs::path dir = s.outDir.empty() ? fs::path(input).parent_path() : fs::path(s.outDir);
  const std::string name = fs::path(input).filename().string();
  const auto where = [&dir](const std::string& n) { return std::optional<std::string>((dir / n).string()); };
  return s.bin > 0 ? ChooseConversionTarget(name, input, "BIN", "XXX.BIN", where)
                   : ChooseConversionTarget(name, input, "VLM", "XXX.VLM", where);
}

// One input from its path to its output: the checks, the output's name, the conversion.
// written holds the outputs of this run so far, which a later input must not replace.
Converted ConvertFile(const std::string& input, const Settings& s, RunOutputs& written,
                      ProgressBar* bar, int64_t before) {
  Converted c;
  std::error_code ec;
  ImportFile in;
  std::optional<DetectorRead> detector;
  if (fs::is_directory(input, ec)) {
    c.error = "is a folder";
  } else if (!fs::exists(input, ec)) {
    c.error = "no such file";
  } else if (const std::string error = in.Open(input); !error.empty()) {
    c.error = "cannot be read: " + error;
  } else {
    c.error = DetectFormat(in, input, s, c.format, detector);
  }
  if (!c.error.empty()) return c;

  const ConversionTarget target = TargetOf(input, s);
  if (!target.error.empty()) {
    c.error = target.error;
  } else if (written.Wrote(target.path)) {
    c.error = target.path + " was written from another file of this run: not replaced";
  } else if (fs::exists(fs::symlink_status(target.path, ec)) && !s.force) {
    c.error = target.path + " exists: not replaced (--force replaces it)";
  } else {
    c = detector ? ConvertDetector(detector->spectrum(), target.path, s)
                 : ConvertOne(input, c.format, target.path, s, in, bar, before);
    c.output = target.path;
    if (c.error.empty()) written.Add(target.path);
  }
  return c;
}

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

int64_t TotalBytes(const std::vector<std::string>& files) {
  int64_t total = 0;
  for (const std::string& f : files) total += FileSize(f);
  return total;
}

// A foreign file on standard input, read whole, detected as a file is, and converted into
// text, which is left empty when c.error says why it was not converted.
Converted ConvertBytes(const std::string& bytes, const Settings& s, std::string& text) {
  Converted c;
  const std::span<const std::byte> raw(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size());
  ImportReader in;
  in.OpenMemory(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  c.format = DetectImportFormat(in.ReadLine(255), s.separator);
  c.formatName = FormatName(c.format);
  std::optional<DetectorRead> detector;
  const DetectorFormat signature =
      c.format == ImportFormat::Unknown || c.format == ImportFormat::Lotus ? DetectDetectorFormat(raw) : DetectorFormat::None;
  if (signature != DetectorFormat::None || c.format == ImportFormat::Unknown) {
    if (bytes.size() >= MaxDetectorFileBytes) {
      c.error = signature != DetectorFormat::None ? std::string(DetectorFormatName(signature)) + ": larger than 64 MiB, more than an analyser writes"
                                                  : "data format unknown";
      return c;
    }
    detector = signature != DetectorFormat::None ? ReadDetectorFile(raw, signature) : ReadHeadedText(AsText(raw));
    if (!detector->ok()) {
      c.error = signature != DetectorFormat::None ? detector->error() : "data format unknown (" + detector->error() + ")";
      return c;
    }
  }
  if (detector) {
    const DetectorPoints points = PointsOfDetector(detector->spectrum(), s, c);
    TextSink sink;
    if (c.error.empty()) WritePoints(points, sink);
    text = std::move(sink.text);
    return c;
  }
  if (s.channels) c.error = "--channels takes only analyser and headed text files";
  else if (c.format == ImportFormat::Veldmark && s.bin == 0) c.error = "already in VELDMARK format: not converted";
  if (!c.error.empty()) return c;
  if (c.format == ImportFormat::Lotus) {
    SpectrumData sheet;
    MemoryBytes source(bytes);
    if (!TakeSheet(ReadSpreadsheet(source, sheet), sheet, c)) return c;
    text = FormatSpectrumFile(sheet);
    return c;
  }
  if (c.format != ImportFormat::Veldmark && !in.Rewind()) {
    c.error = "cannot be read";
    return c;
  }
  TextSink sink;
  PointLines lines(sink);
  lines.Header();
  ConversionSink quiet;
  TakeOutcome(ConvertDataLines(in, c.format, s.separator, s.bin, lines, quiet), "-", c);
  if (c.error.empty()) text = std::move(sink.text);
  return c;
}

// - : standard input converted to standard output, the reasons and notes on stderr as for
// a file, and nothing written unless the whole conversion is.
int ConvertStandardInput(const Settings& s) {
  FileFailures failures;
  const std::string bytes(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>{});
  if (std::cin.bad()) {
    failures.Fail("-", "cannot be read");
    return failures.Status();
  }
  std::string text;
  const Converted c = ConvertBytes(bytes, s, text);
  if (!c.error.empty()) {
    failures.Fail("-", c.error);
    return failures.Status();
  }
  if (c.saturated > 0) failures.Note("-", "numbers cut to -32768..32767: " + FormatInt(c.saturated));
  if (c.overflow) failures.Note("-", "only the first 420 points were read");
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    failures.Fail("stdout", "cannot be written");
  return failures.Status();
}

using Report = std::function<void(const std::string& input, const Converted& c)>;

// One file after the other, the bar moving on with the bytes read.
void ConvertInTurn(const std::vector<std::string>& files, const Settings& s, ProgressBar& bar, const Report& report) {
  RunOutputs written;
  int64_t before = 0;
  for (const std::string& input : files) {
    bar.Update(before);
    report(input, ConvertFile(input, s, written, &bar, before));
    before += FileSize(input);
  }
}

// The files shared by workers, reported in their order. An input whose output an earlier
// input of the run also names waits for its turn and is converted then, on this thread, so
// that it meets exactly what one worker would have left: the earlier output written (and
// then not replaced), or not.
void ConvertShared(const std::vector<std::string>& files, const Settings& s, unsigned jobs, ProgressBar& bar,
                   const Report& report) {
  std::vector<bool> later(files.size());
  std::set<std::string> targets;
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    const ConversionTarget t = TargetOf(files[i], s);
    if (t.error.empty()) later[i] = !targets.insert(fs::weakly_canonical(fs::absolute(t.path), ec).string()).second;
  }
  RunOutputs written;
  const auto work = [&](size_t i) {
    return later[i] ? std::optional<Converted>() : ConvertFile(files[i], s, written, nullptr, 0);
  };
  const auto emit = [&](size_t i, const std::optional<Converted>& c) {
    report(files[i], c ? *c : ConvertFile(files[i], s, written, nullptr, 0));
    bar.Update(static_cast<int64_t>(i + 1));
  };
  RunInOrder<std::optional<Converted>>(files.size(), jobs, work, emit);
}

int RunConvert(int argc, char** argv) {
  CLI::App app{"Converts each file into VELDMARK format as Convert > Import does (with --bin, as Bin-Import "
               "does: each group of N data lines one point), with the format the first line shows: two "
               "integers separated by blanks, or by the Separator, or a Lotus WK1 sheet (read as the spectrum "
               "it holds, at most 420 points, never grouped); else an analyser's file (IAEA SPE, Ortec CHN, "
               "Canberra CNF or MCA, N42 XML: one point a channel, counts rounded, above 32767 not converted) "
               "or a text of one or two columns (counts, or channels and counts) after a header. --channels "
               "converts only those channels of such a file, at full resolution (a channel the file lacks "
               "counts 0). DATA.TXT gives DATA.VLM (DATA.BIN with --bin) "
               "beside it or in DIR. An existing output is replaced only with --force, the input never, and "
               "an output appears only once it is complete. One row per file written: file output format "
               "points. A folder stands for its files of the kinds convert reads, by extension (TXT, DAT, "
               "CSV, PRN, ASC, WK1, SPE, CHN, CNF, MCA, N42, XML; not the program's own VLM and BIN), sorted "
               "by name. - converts standard input, alone, to standard output (the converted file itself, no "
               "table; not with --out), and writes nothing unless the whole input converts.",
               "veldmark convert"};
  std::string format, separator;
  Settings s;
  auto* binOpt = app.add_option("--bin", s.bin, "Bin-Import, N data lines a point (below 1: the Bin dimension)")
                     ->check(WholeNumberIn(-32768, 32767));
  app.add_option("--out", s.outDir, "Write the outputs into DIR (made when missing) instead of beside their inputs")
      ->type_name("DIR");
  app.add_flag("--force", s.force, "Replace an existing output");
  std::array<int, 2> channels{};
  auto* channelsOpt = app.add_option("--channels", channels, "Only the channels FIRST..LAST of an analyser's file")
                          ->type_name("FIRST LAST");
  app.add_option("--separator", separator, "The Separator of two-column files (default: MOLVIRA.CFG's, or ',')");
  AddFormatOption(app, format);
  FileArguments inputs;
  inputs.Add(app, "Files to convert (- : standard input, converted to standard output)", false);
  inputs.TakeFromFolders(IsForeignDataName);
  app.footer("Examples:\n  veldmark convert data/*.TXT\n  veldmark convert --bin 4 --out binned --force run.txt\n"
             "  veldmark convert --channels 0 419 HalfMoonBay.cnf\n  veldmark convert --out converted data\n"
             "  gunzip -c run.txt.gz | veldmark convert - > run.VLM");
  if (const auto code = ParseArguments(app, argc, argv, kUsage)) return *code;
  if (separator.size() > 1) return UsageError(app, "--separator: one character", kUsage);
  if (channelsOpt->count() > 0) {
    if (channels[1] < channels[0]) return UsageError(app, "--channels: FIRST must not be above LAST", kUsage);
    s.channels = ChannelWindow{channels[0], channels[1]};
  }
  std::vector<std::string> files;
  if (const std::string e = inputs.Collect(files); !e.empty()) return UsageError(app, e, kUsage);

  const bool piped = std::find(files.begin(), files.end(), "-") != files.end();
  if (piped && files.size() > 1) return UsageError(app, "- converts standard input alone: name no other file", kUsage);
  if (piped && !s.outDir.empty()) return UsageError(app, "--out: - writes to standard output", kUsage);

  const auto ws = Workspace::Open();
  if (!ws) return ExitFileFailed;
  const SettingsState& config = ws->program().Settings;
  s.separator = separator.empty() ? config.Separator : separator[0];
  if (binOpt->count() > 0 && s.bin < 1) s.bin = config.BinDimension >= 1 ? config.BinDimension : 1;
  if (piped) return ConvertStandardInput(s);
  if (std::error_code ec; !s.outDir.empty() && !fs::create_directories(s.outDir, ec) && ec) {
    FileFailures().Fail(s.outDir, "cannot make the folder: " + dosfs::Reason(ec.value()));
    return ExitFileFailed;
  }

  TableWriter table(stdout, ChooseTableFormat(format, stdout), {"file", "output", "format", "points"});
  const unsigned jobs = std::min<size_t>(inputs.Jobs(), std::max<size_t>(files.size(), 1));
  // Workers share the files; one file at a time shares its lines.
  s.threads = jobs > 1 ? 1 : inputs.Jobs();
  ProgressBar bar(jobs > 1 ? static_cast<int64_t>(files.size()) : TotalBytes(files));
  FileFailures failures(&bar);
  const auto report = [&](const std::string& input, const Converted& c) {
    if (!c.error.empty()) {
      failures.Fail(input, c.error);
      return;
    }
    if (c.saturated > 0) failures.Note(input, "numbers cut to -32768..32767: " + FormatInt(c.saturated));
    if (c.overflow) failures.Note(input, "only the first 420 points were read");
    table.Row({TextCell(input), TextCell(c.output), TextCell(c.formatName), IntCell(c.points)});
  };
  if (jobs > 1)
    ConvertShared(files, s, jobs, bar, report);
  else
    ConvertInTurn(files, s, bar, report);
  bar.Clear();
  if (const std::string error = table.Finish(); !error.empty()) failures.Fail("stdout", error);
  return failures.Status();
}

}  // namespace

const BatchCommand ConvertCommand = {"convert", "foreign data files into VELDMARK format (Import, Bin-Import)",
                                     kUsage, RunConvert};
