#include "convert/convert_commands.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "common/numbers.h"
#include "convert/conversion.h"
#include "convert/import.h"
#include "convert/spreadsheet.h"
#include "platform/atomic_writer.h"
#include "platform/dosfs.h"
#include "kit/kit.h"

namespace {

std::string InDataPath(const Program& p, std::string_view name) {
  return p.Settings.DataPath + "\\" + std::string(name);
}

bool IsQuit(std::string_view answer) { return answer == "q" || answer == "Q"; }

void NotFound(Program& p) {
  p.con.Tone(300);
  p.con.Write(" File not found ...");
  p.con.Pause(DelayMs(p, 12));
  p.con.NoTone();
}

// A failure or warning of the conversion, with a file name from the disk in it: written on
// a line of its own in the current frame, which stays up while the tone sounds.
void Report(Program& p, int hz, std::string_view before, std::string_view name = {},
            std::string_view after = {}) {
  Console& c = p.con;
  if (c.WhereX() != 1) c.WriteLn();  // an entry field leaves the cursor behind its answer
  c.Write(before);
  c.WriteVerbatim(name);
  c.WriteLn(after);
  Beep(p, hz, 12);
}

void ReportSaturated(Program& p, int64_t count) {
  if (count > 0) Report(p, 400, " Numbers cut to -32768..32767 : " + FormatInt(count));
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

bool EntryExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

using Output = ConversionTarget;

Output ChooseOutput(const Program& p, std::string_view answer, const std::string& inputPath,
                    std::string_view extension, std::string_view fixedName) {
  return ChooseConversionTarget(answer, inputPath, extension, fixedName,
                                [&p](const std::string& name) { return dosfs::Resolve(InDataPath(p, name)); });
}

// Saturate16, counting the values it cuts.
int16_t Saturate(int64_t v, int64_t& saturated) {
  const int16_t s = Saturate16(v);
  saturated += s != v;
  return s;
}

// The points Bin-Import shows in its frame as it goes. The frame starts empty and every
// line is shorter than it is wide, so only the last four lines written can still be seen:
// the others are never drawn at all, which keeps a conversion of millions of groups fast.
// While the conversion runs, the frame is shown now and then so the user sees it move.
class FrameEcho : public ConversionSink {
 public:
  explicit FrameEcho(Console& c) : c_(c), lastShow_(c.MonotonicMicros()) {}

  void Group(int16_t x, int16_t y) override {
    ring_[static_cast<size_t>(count_ % kRows)] = {x, y};
    ++count_;
    if ((count_ & 0xFFFF) == 0) {
      const int64_t now = c_.MonotonicMicros();
      if (now - lastShow_ >= 40'000) {
        Flush();
        c_.Show();
        lastShow_ = now;
      }
    }
  }

  void Flush() {
    const int64_t from = count_ - written_ > kRows ? count_ - kRows : written_;
    for (int64_t i = from; i < count_; ++i) {
      const DataPoint& pt = ring_[static_cast<size_t>(i % kRows)];
      c_.WriteLn(FormatInt(pt.x) + " " + FormatInt(pt.y));
    }
    written_ = count_;
  }

 private:
  static constexpr int64_t kRows = 4;
  Console& c_;
  std::array<DataPoint, kRows> ring_{};
  int64_t count_ = 0, written_ = 0;
  int64_t lastShow_;
};

// Opens the input and reads its first line; false (after saying why) when it cannot be read.
bool OpenInput(Program& p, ImportReader& in, const std::string& path, std::string_view answer,
               std::string& firstLine) {
  const std::string error = in.Open(path);
  if (!error.empty()) {
    Report(p, 300, " Cannot read ", answer, " : " + error);
    return false;
  }
  firstLine = in.ReadLine(255);
  return true;
}

bool OpenOutput(Program& p, dosfs::AtomicWriter& out, const Output& target) {
  const std::string error = target.error.empty() ? out.Open(target.path) : target.error;
  if (!error.empty()) {
    Report(p, 300, " Cannot write ", target.name, " : " + error);
    return false;
  }
  out.Write("MOLVIRA\r\n");
  return true;
}

// The end of a conversion, and what the user is told of it.
void Finish(Program& p, ImportReader& in, dosfs::AtomicWriter& out, const Output& target, ConversionOutcome& o) {
  FinishConversion(in, out, o);
  if (o.badLine > 0)
    Report(p, 300, " Bad number in line " + FormatInt(o.badLine) + " : nothing written");
  else if (!o.readError.empty())
    Report(p, 300, " Cannot read the input : " + o.readError);
  else if (!o.writeError.empty())
    Report(p, 300, " Cannot write ", target.name, " : " + o.writeError);
  else
    ReportSaturated(p, o.saturated);
}

}  // namespace

std::string ConvertedName(std::string_view inputName, std::string_view extension,
                          std::string_view fixedName) {
  const size_t dot = inputName.find('.');
  const std::string_view base =
      dot == std::string_view::npos ? std::string_view() : inputName.substr(0, dot + 1);
  const std::string_view own =
      dot == std::string_view::npos ? inputName.substr(0, 3) : inputName.substr(dot + 1);
  bool same = own.size() == extension.size();
  for (size_t i = 0; same && i < own.size(); ++i)
    same = UpCase(static_cast<uint8_t>(own[i])) == UpCase(static_cast<uint8_t>(extension[i]));
  return same ? std::string(fixedName) : std::string(base) + std::string(extension);
}

ConversionTarget ChooseConversionTarget(std::string_view inputName, const std::string& inputPath,
                                        std::string_view extension, std::string_view fixedName,
                                        const std::function<std::optional<std::string>(const std::string&)>& where) {
  ConversionTarget out;
  out.name = ConvertedName(inputName, extension, fixedName);
  const auto path = where(out.name);
  if (!path) {
    out.error = "no such folder";
    return out;
  }
  if (!SameFile(*path, inputPath)) {
    out.path = *path;
    return out;
  }
  const size_t dot = out.name.find('.');
  const std::string stem = out.name.substr(0, dot);
  const std::string tail = dot == std::string::npos ? std::string() : out.name.substr(dot);
  for (int n = 1; n <= 9999; ++n) {
    const std::string candidate = stem + FormatInt(n) + tail;
    const auto candidatePath = where(candidate);
    if (candidatePath && !EntryExists(*candidatePath)) {
      out.name = candidate;
      out.path = *candidatePath;
      return out;
    }
  }
  out.error = "no free name";
  return out;
}

void ImportCommand(Program& p, ImportMode mode) {
  Console& c = p.con;
  const bool binMode = mode == ImportMode::Bin;
  OpenPopup(p, 10, 10, 50, 3);
  c.WriteLn();
  c.Write(" File to convert ? (Q to Quit): ");
  const std::string answer = c.ReadLine(12);
  int16_t bin = 0;
  if (binMode) {
    c.Write(" Dimension of BIN : ");
    EditInteger(p, bin);
    if (bin < 1) bin = p.Settings.BinDimension;
    if (bin < 1) bin = 1;  // a group needs a line
  }
  const auto input = dosfs::FindFile(InDataPath(p, answer));
  if (!input) {
    NotFound(p);
    ClosePopup(p);
    return;
  }
  if (IsQuit(answer)) {
    ClosePopup(p);
    return;
  }
  const Output target = binMode ? ChooseOutput(p, answer, *input, "BIN", "XXX.BIN")
                                : ChooseOutput(p, answer, *input, "VLM", "XXX.VLM");
  c.Write("   ");
  c.WriteVerbatim(answer);
  c.Write(" ---> ");
  c.WriteVerbatim(target.name);
  c.WriteLn();

  ImportReader in;
  std::string firstLine;
  if (!OpenInput(p, in, *input, answer, firstLine)) {
    ClosePopup(p);
    return;
  }
  ImportFormat format = DetectImportFormat(firstLine, p.Settings.Separator);
  if (format != ImportFormat::Unknown) format = ChooseImportFormat(p, format);

  if (format == ImportFormat::Lotus) {
    const SpreadsheetResult r = ReadSpreadsheet(*input, p.Spectrum);
    if (!r.error.empty())
      Report(p, 300, " Cannot read ", answer, " : " + r.error);
    else if (r.overflow)
      Report(p, 400, " Only the first 420 points were read !!!");
    ClosePopup(p);
    return;
  }
  if (!binMode && format == ImportFormat::Veldmark) {
    c.WriteVerbatim(answer);
    c.WriteLn(" is already in VELDMARK format !!!");
    c.Write("The old ");
    c.WriteVerbatim(answer);
    c.WriteLn(" will be deleted ...");
    Beep(p, 300, 3);
    c.WriteLn("Continue (Y/N) ? ");
    if (UpCase(c.ReadKey()) != 'Y') {
      ClosePopup(p);
      return;
    }
  }
  if (format == ImportFormat::Unknown) {
    c.WriteLn(" Data format unknow !!!");
    Beep(p, 300, 7);
    ClosePopup(p);
    return;
  }

  // Text formats hold data from the first line on; the own format goes on after its header.
  if (format != ImportFormat::Veldmark && !in.Rewind()) {
    Report(p, 300, " Cannot read ", answer, " : " + in.ReadError());
    ClosePopup(p);
    return;
  }
  dosfs::AtomicWriter out;
  if (!OpenOutput(p, out, target)) {
    ClosePopup(p);
    return;
  }
  FrameEcho echo(c);
  ConversionOutcome o = ConvertDataLines(in, format, p.Settings.Separator, binMode ? bin : 0, out, echo);
  if (o.badLine == 0) echo.Flush();
  Finish(p, in, out, target, o);
  ClosePopup(p);
}

void MakeDataCommand(Program& p, MakeMode mode) {
  Console& c = p.con;
  OpenPopup(p, 10, 10, 50, 2);
  c.WriteLn();
  c.Write(" File name ? (Q to Quit): ");
  const std::string answer = c.ReadLine(255);
  const auto input = dosfs::FindFile(InDataPath(p, answer));
  if (!input) {
    NotFound(p);
    ClosePopup(p);
    return;
  }
  if (IsQuit(answer)) {
    ClosePopup(p);
    return;
  }
  const Output target = ChooseOutput(p, answer, *input, "VLM", "xxx.VLM");
  c.WriteLn();
  c.WriteVerbatim(answer);
  c.Write(" ---> ");
  c.WriteVerbatim(target.name);
  c.WriteLn();

  ImportReader in;
  std::string firstLine;
  if (!OpenInput(p, in, *input, answer, firstLine)) {
    ClosePopup(p);
    return;
  }
  // Without the own header every line is data.
  if (firstLine != "MOLVIRA" && !in.Rewind()) {
    Report(p, 300, " Cannot read ", answer, " : " + in.ReadError());
    ClosePopup(p);
    return;
  }
  dosfs::AtomicWriter out;
  if (!OpenOutput(p, out, target)) {
    ClosePopup(p);
    return;
  }

  // An empty or unreadable answer counts in ones: a step of 1, or a count of 1 at every X.
  int16_t value = 1;
  c.Write(mode == MakeMode::YData ? " New Y-Data : " : " Step : ");
  EditInteger(p, value);

  ConversionOutcome o;
  int64_t x = 0;
  while (!in.AtEnd()) {
    int16_t v = 0;
    if (in.ReadInteger(v) == ImportReader::Token::Bad) {
      o.badLine = in.Line();
      break;
    }
    in.SkipLine();
    if (mode == MakeMode::YData) {
      WritePoint(out, v, value);
    } else {
      WritePoint(out, Saturate(x, o.saturated), v);
      x += value;
    }
  }
  o.saturated += in.Saturated();
  Finish(p, in, out, target, o);
  ClosePopup(p);
}
