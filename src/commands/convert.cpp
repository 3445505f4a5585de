#include "commands/convert.h"

#include <array>

#include "commands/convert_files.h"
#include "commands/detector_input.h"
#include "common/numbers.h"
#include "convert/detector_conversion.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "kit/kit.h"

namespace {

constexpr int kGreen = 2;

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

// A reader's reason, which may be longer than the frame is wide: broken at blanks into
// lines that fit, the tone with the last.
void ReportLong(Program& p, std::string text) {
  constexpr size_t kWidth = 50;  // one column short of the frame's, so no line wraps on its own
  if (p.con.WhereX() != 1) p.con.WriteLn();
  while (text.size() > kWidth) {
    size_t cut = text.rfind(' ', kWidth);
    if (cut == std::string::npos || cut == 0) cut = kWidth;
    p.con.WriteVerbatim(text.substr(0, cut));  // a reason may quote the file's own bytes
    p.con.WriteLn();
    text.erase(0, text[cut] == ' ' ? cut + 1 : cut);
    text.insert(text.begin(), ' ');
  }
  Report(p, 300, "", text);
}

void ReportSaturated(Program& p, int64_t count) {
  if (count > 0) Report(p, 400, " Numbers cut to -32768..32767 : " + FormatInt(count));
}

using Output = ConversionTarget;

Output ChooseOutput(const Program& p, std::string_view answer, const std::string& inputPath,
                    std::string_view extension, std::string_view fixedName) {
  const auto where = [&p](const std::string& name) { return dosfs::Resolve(DataFilePath(p.Settings, name)); };
  return ChooseConversionTarget(answer, inputPath, extension, fixedName, where);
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
bool OpenInput(Program& p, ImportFile& in, const std::string& path, std::string_view answer,
               std::string& firstLine) {
  const std::string error = in.Open(path);
  if (!error.empty()) {
    Report(p, 300, " Cannot read ", answer, " : " + error);
    return false;
  }
  firstLine = in.ReadLine(255);
  return true;
}

bool OpenOutput(Program& p, OutputFile& out, PointLines& lines, const Output& target) {
  const std::string error = target.error.empty() ? out.Open(target.path) : target.error;
  if (!error.empty()) {
    Report(p, 300, " Cannot write ", target.name, " : " + error);
    return false;
  }
  lines.Header();
  return true;
}

// The end of a conversion, and what the user is told of it.
void Finish(Program& p, OutputFile& out, const Output& target, ConversionOutcome& o) {
  FinishConversion(out, o);
  if (o.badLine > 0)
    Report(p, 300, " Bad number in line " + FormatInt(o.badLine) + " : nothing written");
  else if (!o.readError.empty())
    Report(p, 300, " Cannot read the input : " + o.readError);
  else if (!o.writeError.empty())
    Report(p, 300, " Cannot write ", target.name, " : " + o.writeError);
  else
    ReportSaturated(p, o.saturated);
}

// The conversion of an analyser's file: what it holds is said in the frame, and its
// channels become point lines (grouped by bin, each group echoed as Bin-Import does),
// written whole or not at all.
void ImportDetectorFile(Program& p, const DetectorRead& read, const Output& target, int bin) {
  Console& c = p.con;
  if (!read.ok()) {
    ReportLong(p, " " + read.error());
    return;
  }
  c.Write(" ");
  c.WriteLn(DetectorSummary(read.spectrum()));
  const DetectorPoints points = DetectorSpectrumPoints(read.spectrum(), bin);
  if (points.countTooLargeAt) {
    Report(p, 300, " Counts above 32767 at chn. " + FormatInt(*points.countTooLargeAt) + " : not converted");
    return;
  }
  if (!points.error.empty()) {
    ReportLong(p, " " + points.error);
    return;
  }
  OutputFile out;
  PointLines lines(out);
  if (!OpenOutput(p, out, lines, target)) return;
  FrameEcho echo(c);
  for (const DataPoint& pt : points.points) {
    lines.Point(pt.x, pt.y);
    if (bin > 0) echo.Group(pt.x, pt.y);
  }
  lines.Flush();
  echo.Flush();
  if (const std::string error = out.Commit(); !error.empty()) {
    Report(p, 300, " Cannot write ", target.name, " : " + error);
    return;
  }
  CompletionBeep(p);
}

}  // namespace

ImportFormat ChooseImportFormat(Program& p, ImportFormat detected) {
  Console& c = p.con;
  const int remembered = static_cast<int>(detected);
  int choice = remembered;
  OpenPopup(p, 42, 17, 14, 6);
  for (;;) {
    c.TextBackground(LightGrey);
    c.ClrScr();
    c.WriteLn(" Import from :");
    c.WriteLn();
    for (int code = 0; code <= 3; ++code) {
      c.TextBackground(code == choice ? kGreen : LightGrey);
      c.Write(ImportMenuLabel(static_cast<ImportFormat>(code), p.Settings.Separator) + "   ");
      c.TextBackground(LightGrey);
      c.WriteLn();
    }
    c.GotoXY(2, 3 + choice);
    // The arrows' scan codes are compared as they come, without their leading 0, so H and P
    // (the same codes) move the choice too, as they always have.
    const uint8_t key = UpCase(c.ReadKey());
    if (key == scan::Up && choice > 0) --choice;
    if (key == scan::Down && choice < 3) ++choice;
    if (key == key::Enter) break;
    if (key == key::Esc) {
      choice = remembered;
      break;
    }
  }
  ClosePopup(p);
  OpenPopup(p, 10, 10, 50, 3);
  return static_cast<ImportFormat>(choice);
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
  const auto input = dosfs::FindFile(DataFilePath(p.Settings, answer));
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

  ImportFile in;
  std::string firstLine;
  if (!OpenInput(p, in, *input, answer, firstLine)) {
    ClosePopup(p);
    return;
  }
  ImportFormat format = DetectImportFormat(firstLine, p.Settings.Separator);
  // An analyser's file is told by its signature once none of the text kinds matched, and
  // before the byte sum that takes any file of small first bytes for a worksheet.
  if (format == ImportFormat::Unknown || format == ImportFormat::Lotus) {
    if (const auto detector = ReadDetectorInput(*input)) {
      ImportDetectorFile(p, *detector, target, binMode ? bin : 0);
      ClosePopup(p);
      return;
    }
  }
  if (format != ImportFormat::Unknown) format = ChooseImportFormat(p, format);

  if (format == ImportFormat::Lotus) {
    const SpreadsheetResult r = ReadSpreadsheetFile(*input, p.Spectrum);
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
  OutputFile out;
  PointLines lines(out);
  if (!OpenOutput(p, out, lines, target)) {
    ClosePopup(p);
    return;
  }
  FrameEcho echo(c);
  ConversionOutcome o = ConvertDataLines(in, format, p.Settings.Separator, binMode ? bin : 0, lines, echo);
  if (o.badLine == 0) echo.Flush();
  Finish(p, out, target, o);
  ClosePopup(p);
}

void MakeDataCommand(Program& p, MakeMode mode) {
  Console& c = p.con;
  OpenPopup(p, 10, 10, 50, 2);
  c.WriteLn();
  c.Write(" File name ? (Q to Quit): ");
  const std::string answer = c.ReadLine(255);
  const auto input = dosfs::FindFile(DataFilePath(p.Settings, answer));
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

  ImportFile in;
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
  OutputFile out;
  PointLines lines(out);
  if (!OpenOutput(p, out, lines, target)) {
    ClosePopup(p);
    return;
  }

  // An empty or unreadable answer counts in ones: a step of 1, or a count of 1 at every X.
  int16_t value = 1;
  c.Write(mode == MakeMode::YData ? " New Y-Data : " : " Step : ");
  EditInteger(p, value);

  ConversionOutcome o = MakeDataLines(in, mode, value, lines);
  Finish(p, out, target, o);
  ClosePopup(p);
}
