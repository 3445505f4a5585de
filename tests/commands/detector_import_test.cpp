// Convert > Import and Bin-Import of analyser files: measured spectra from the becquerel
// project's test samples (tests/fixtures/analysers, with its licence), and hand-made CHN files
// for the bad cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands/convert.h"
#include "convert/wk1_writer.h"
#include "harness.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(VELDMARK_FIXTURES) + "/analysers/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunImport(Session& s, std::string_view keys, ImportMode mode) {
  s.Keys(keys);
  try {
    ImportCommand(s.p, mode);
  } catch (const ScriptExhausted&) {
  }
}

// Whether text stood anywhere on the screen at one of its pauses.
bool ShownAtAPause(const Session& s, const std::string& text) {
  for (size_t pause = 0; pause < s.backend.pauses.size(); ++pause)
    for (int row = 1; row <= ScreenRows; ++row)
      if (s.PauseRow(pause, row).find(text) != std::string::npos) return true;
  return false;
}

// The counts of an SPE file's $DATA: section, read here on their own.
std::vector<int> SpeCounts(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && line.rfind("$DATA:", 0) != 0) {
  }
  int first = 0, last = 0;
  in >> first >> last;
  std::vector<int> counts(static_cast<size_t>(last - first + 1));
  for (int& c : counts) in >> c;
  return counts;
}

std::string PointLines(const std::vector<int>& counts, int first) {
  std::string text = "MOLVIRA\r\n";
  for (size_t i = 0; i < counts.size(); ++i)
    text += std::to_string(first + static_cast<int>(i)) + " " + std::to_string(counts[i]) + "\r\n";
  return text;
}

// A CHN file: FF FF, the times in 20 ms ticks, the first channel and the channel count,
// then the counts; declared may claim more channels than are there.
std::string Chn(const std::vector<int32_t>& counts, int declared) {
  std::string b(32 + 4 * counts.size(), '\0');
  auto put = [&b](size_t at, uint32_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  put(0, 0xFFFF, 2);
  put(8, 500, 4);
  put(12, 450, 4);
  put(30, static_cast<uint32_t>(declared), 2);
  for (size_t i = 0; i < counts.size(); ++i) put(32 + 4 * i, static_cast<uint32_t>(counts[i]), 4);
  return b;
}

TEST(DetectorImport, AnSpeFileConvertsEveryChannelAndSaysWhatItHolds) {
  Session s;
  s.Configure();
  const std::string spe = Fixture("digibase.spe");
  WriteFile("data/digibase.spe", spe);
  RunImport(s, "digibase.spe{Enter}", ImportMode::Plain);
  const std::vector<int> counts = SpeCounts(spe);
  ASSERT_EQ(counts.size(), 1024u);
  EXPECT_EQ(ReadFile("data/digibase.VLM"), PointLines(counts, 0));
  EXPECT_TRUE(ShownAtAPause(s, " IAEA SPE spectrum : 1024 channels, live 296 s"));
  EXPECT_FALSE(ShownAtAPause(s, " Import from :"));  // no chooser
  ASSERT_FALSE(s.con.Tones().empty());
  EXPECT_EQ(s.con.Tones()[0].hz, 500);  // done
  EXPECT_EQ(s.p.Spectrum.PointCount, 0);
}

TEST(DetectorImport, TheConvertedFileLoadsItsFirst420PointsAndSaysSo) {
  Session s;
  WriteFile("data/digibase.spe", Fixture("digibase.spe"));
  // Convert > Import from the menu bar, then File > Load of what it wrote.
  s.Run("{Right}{Right}{Right}{Right}{Right}{Enter}digibase.spe{Enter}"
        "{Left}{Left}{Left}{Left}{Left}{Down}{Enter}digibase.vlm{Enter}");
  EXPECT_TRUE(ShownAtAPause(s, " Only the first 420 of 1024 points were loaded"));
  EXPECT_EQ(s.p.Spectrum.PointCount, 420);
  EXPECT_EQ(s.p.CurrentName, "DIGIBASE.VLM");
}

TEST(DetectorImport, ACnfFileIsNotTakenForAWorksheet) {
  // Its first bytes add up to far less than 60, as a worksheet's do.
  Session s;
  s.Configure();
  WriteFile("data/HMB.CNF", Fixture("HalfMoonBay.cnf"));
  RunImport(s, "HMB.CNF{Enter}", ImportMode::Plain);
  const std::string out = ReadFile("data/HMB.VLM");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4097);
  EXPECT_EQ(out.substr(0, 18), "MOLVIRA\r\n1 0\r\n2 0\r");  // CNF numbers its first channel 1
  EXPECT_TRUE(ShownAtAPause(s, " Canberra CNF spectrum : 4096 channels, live 841 s"));
  EXPECT_EQ(s.p.Spectrum.PointCount, 0);  // the spectrum in memory stays as it was
}

TEST(DetectorImport, ARealWorksheetStillGoesToTheChooser) {
  Session s;
  s.Configure();
  Wk1Writer sheet;
  sheet.Bof().Integer(0, 0, 5).Integer(1, 0, 50).Eof();
  WriteFile("data/SHEET.WK1", sheet.bytes());
  RunImport(s, "SHEET.WK1{Enter}", ImportMode::Plain);  // stops in the chooser
  EXPECT_EQ(s.Text(42, 17, 14), " Import from :");
  EXPECT_EQ(s.Bg(43, 22), 2);  // " Lotus WK1 " is the current line
}

TEST(DetectorImport, BinImportGroupsAndEchoesTheGroups) {
  Session s;
  s.Configure();
  WriteFile("data/RUN.CHN", Chn({1, 2, 3, 4, 5, 6, 7}, 7));
  RunImport(s, "RUN.CHN{Enter}3{Enter}", ImportMode::Bin);
  EXPECT_EQ(ReadFile("data/RUN.BIN"), "MOLVIRA\r\n1 6\r\n4 15\r\n");
  EXPECT_TRUE(ShownAtAPause(s, " Ortec CHN spectrum : 7 channels, live 9 s"));
  EXPECT_TRUE(ShownAtAPause(s, "4 15"));
}

TEST(DetectorImport, CountsAbove32767ConvertNothing) {
  struct Case {
    ImportMode mode;
    const char* keys;
    const char* output;
    const char* message;
  } cases[] = {
      {ImportMode::Plain, "BIG.CHN{Enter}", "data/BIG.VLM", " Counts above 32767 at chn. 2 : not converted"},
      // The groups (0..1) and (2..3) total 30000 and 40000: the second is at chn. 3 (2.5 rounded).
      {ImportMode::Bin, "BIG.CHN{Enter}2{Enter}", "data/BIG.BIN", " Counts above 32767 at chn. 3 : not converted"},
  };
  for (const Case& c : cases) {
    Session s;
    s.Configure();
    WriteFile("data/BIG.CHN", Chn({10000, 20000, 32768, 7232}, 4));
    WriteFile(c.output, "old");
    RunImport(s, c.keys, c.mode);
    EXPECT_EQ(ReadFile(c.output), "old") << c.message;  // nothing written, nothing lost
    EXPECT_TRUE(ShownAtAPause(s, c.message)) << c.message;
    ASSERT_EQ(s.con.Tones().size(), 1u) << c.message;
    EXPECT_EQ(s.con.Tones()[0].hz, 300);
  }
}

TEST(DetectorImport, ATruncatedFileIsOneLineAndNothingWritten) {
  Session s;
  s.Configure();
  WriteFile("data/CUT.CHN", Chn(std::vector<int32_t>(1200, 1), 4096));
  RunImport(s, "CUT.CHN{Enter}", ImportMode::Plain);
  EXPECT_FALSE(FileExists("data/CUT.VLM"));
  // Too long for the frame, it is broken at a blank.
  EXPECT_TRUE(ShownAtAPause(s, " truncated Ortec CHN: 4096 channels declared, 1200 "));
  EXPECT_TRUE(ShownAtAPause(s, " present "));
  ASSERT_EQ(s.con.Tones().size(), 1u);
  EXPECT_EQ(s.con.Tones()[0].hz, 300);
}

TEST(DetectorImport, AHeadedTextStaysUnknownInTheMenu) {
  // A caption line is the case that cannot be imported here, and stays so.
  Session s;
  s.Configure();
  WriteFile("data/CAPTION.TXT", "Channel Count\r\n0 5\r\n1 7\r\n");
  RunImport(s, "CAPTION.TXT{Enter}", ImportMode::Plain);
  EXPECT_TRUE(ShownAtAPause(s, " Data format unknow !!!"));
  EXPECT_FALSE(FileExists("data/CAPTION.VLM"));
}

}  // namespace
