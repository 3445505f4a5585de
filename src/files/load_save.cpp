#include "files/load_save.h"

#include "common/numbers.h"
#include "platform/backup.h"
#include "platform/dosfs.h"
#include "platform/text_reader.h"
#include "kit/kit.h"

namespace {

// The credits shown for the hidden name at the Load prompt.
constexpr const char* kCredits[3] = {
    " VELDMARK 1.0 - spectra of up to 420 channels",
    " Free software under the MIT licence",
    " No warranty of any kind",
};

void LoadFailed(Program& p, const std::string& message) {
  p.Files.LoadOk = false;
  p.con.Tone(300);
  p.con.WriteLn(message);
  p.con.Pause(DelayMs(p, 12));
  p.con.NoTone();
}

// A load that kept the first 420 points of a longer file: not a failure, but the user
// must know that the rest is not in memory.
void LoadCut(Program& p, int64_t filePoints) {
  p.con.Tone(300);
  p.con.WriteLn(" Only the first " + FormatInt(MaxPoints) + " of " + FormatInt(filePoints) + " points were loaded");
  p.con.Pause(DelayMs(p, 12));
  p.con.NoTone();
}

void SaveFailed(Program& p, const std::string& name, const std::string& reason) {
  // After the Y of a replace the cursor is still on that line, where the reason would be
  // cut off at the frame's edge.
  if (p.con.WhereX() != 1) p.con.WriteLn();
  p.con.WriteLn(" Cannot save " + name + " : " + reason);
  Beep(p, 300, 12);
}

// Where a replaced file's old content goes: its name up to the first ".", then "BAK".
std::string BackupName(const std::string& name) {
  const size_t dot = name.find('.');
  return (dot == std::string::npos ? std::string() : name.substr(0, dot + 1)) + "BAK";
}

}  // namespace

SpectrumReadResult ReadSpectrumFile(const std::string& path, SpectrumData& spectrum) {
  TextReader in;
  if (const int error = in.OpenFile(path); error != 0) return {SpectrumReadStatus::NotFound, 0, error};
  return ParseSpectrum(in, spectrum);
}

void LoadSpectrum(Program& p) {
  Console& c = p.con;
  p.Files.LoadOk = true;
  OpenPopup(p, 15, 8, 50, 3);
  c.WriteLn();
  c.Write(" File ? : ");
  p.Files.NameInput = c.ReadLine(15);
  if (p.Files.NameInput == "quvemp") {
    for (const char* line : kCredits) c.WriteLn(line);
    p.Files.NameInput = "NONAME.VLM";
    c.Pause(500);
    while (!c.WaitForKey(60 * 1000)) {
    }
  }
  const auto path = dosfs::FindFile(DataFilePath(p.Settings, p.Files.NameInput));
  if (!path) {
    LoadFailed(p, " File not found ...");
  } else {
    const SpectrumReadResult result = ReadSpectrumFile(*path, p.Spectrum);
    switch (result.status) {
      case SpectrumReadStatus::Ok:
        p.Files.LoadedFilePoints = result.filePoints;
        if (result.filePoints > MaxPoints) LoadCut(p, result.filePoints);
        break;
      case SpectrumReadStatus::NotFound: LoadFailed(p, " File not found ..."); break;
      case SpectrumReadStatus::BadHeader: LoadFailed(p, " Please convert in VELDMARK format ..."); break;
      case SpectrumReadStatus::BadNumber:
        LoadFailed(p, " Bad number in line " + FormatInt(result.badLine) + " ...");
        break;
    }
  }
  ClosePopup(p);
}

void SaveSpectrum(Program& p, std::string s) {
  Console& c = p.con;
  if (s.empty()) {
    OpenPopup(p, 15, 8, 50, 3);
    c.WriteLn();
    c.Write(" File with extension (Q to Quit) ? ");
    s = c.ReadLine(255);
    if (s != "Q" && s != "q") p.CurrentName = s.substr(0, 15);
  }
  if (s == "Q" || s == "q") {
    ClosePopup(p);
    return;
  }
  if (s.empty()) s = "NONAME.VLM";

  // "X." is the file X for the search, the backup and the write alike, so that no step
  // acts on another file than the one the search found.
  const std::string typed = dosfs::WithoutEmptyExtension(DataFilePath(p.Settings, s));
  const dosfs::SearchResult found = dosfs::FindFiles(typed);
  const auto target = dosfs::Resolve(typed);
  // A wildcard would make the search stand for other files than the one to be written.
  if (found.status == dosfs::SearchStatus::BadPath || !target || dosfs::HasWildcards(s)) {
    c.WriteLn("Invalid name !!!");
    Beep(p, 300, 2);
    ClosePopup(p);
    return;
  }

  // The file the search found, spelled as the folder spells it; the backup goes beside it.
  const auto existing = found.status == dosfs::SearchStatus::Found ? dosfs::FindFile(typed) : std::nullopt;
  if (existing) {
    const std::string reported = dosfs::BaseName(*existing);
    Beep(p, 250, 2);
    c.Write(" ");
    c.WriteVerbatim(reported);
    c.WriteLn(" already exists !!!");
    c.Write(" Replace it (Y/N) ? : ");
    const uint8_t key = UpCase(c.ReadKey());
    c.WriteVerbatim(std::string(1, static_cast<char>(key)));
    c.Pause(DelayMs(p, 2));
    if (key != 'Y') {
      ClosePopup(p);
      return;
    }
    // A file that is its own backup name (OLD.BAK, BAK) has no separate backup: the new
    // content replaces it whole, and deleting "the old backup" would delete the file itself.
    const std::string backup = BackupName(reported);
    std::string error;
    if (!dosfs::SameName(backup, reported)) {
      const std::string backupPath = existing->substr(0, existing->size() - reported.size()) + backup;
      if (const auto old = dosfs::FindFile(backupPath)) (void)dosfs::Remove(*old);  // KeepAsBackup then says why
      error = dosfs::KeepAsBackup(*existing, backupPath);
    }
    if (error.empty()) error = dosfs::WriteFileAtomic(*existing, FormatSpectrumFile(p.Spectrum));
    if (!error.empty())
      SaveFailed(p, reported, error);
    else if (dosfs::SameName(s, p.Files.CutFileName))
      p.Files.CutFileName.clear();  // the file now holds what is in memory
    ClosePopup(p);
    return;
  }

  const std::string error = dosfs::WriteFileAtomic(*target, FormatSpectrumFile(p.Spectrum));
  if (!error.empty()) SaveFailed(p, dosfs::BaseName(*target), error);
  ClosePopup(p);
}

void NewSpectrum(Program& p) {
  Console& c = p.con;
  const uint8_t answer = AskEraseConfirm(p);
  c.GotoXY(28, 13);
  if (answer == 'Y') {
    SpectrumData& s = p.Spectrum;
    for (int i = 1; i <= s.PointCount; ++i) s.XData[i] = s.YData[i] = 0;
    s.PointCount = 0;
    c.WriteLn(" Spectrum deleted !!!");
  } else {
    c.WriteLn(" Operation aborted");
  }
  CompletionBeep(p);
}
