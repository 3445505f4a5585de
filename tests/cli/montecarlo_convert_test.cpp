// The batch commands montecarlo and convert: the files they write, and the ones they must
// leave alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch_runner.h"
#include "files/load_save.h"
#include "commands/create.h"
#include "generate/montecarlo.h"
#include "../convert/wk1_writer.h"

namespace {

// MOLVIRA.CFG with the selection 6+2, A..D = 500, 40, 8, 10, channels 0..100 in bins of 2,
// random quality 3 and the Separator ";".
std::string GaussConfig() {
  // The 12 + 11 blanks after the three characters of 6+2 put the "." at the 27th place of its
  // line; a longer or shorter selection needs other padding to keep it there.
  std::string cfg = "data\r\n6+2" + std::string(12 + 11, ' ') + ".\r\n+;\r\n";
  cfg += " 1.0000000000E+00  1.0000000000E+00\r\n";
  cfg += " 5.0000000000E+02  4.0000000000E+01  8.0000000000E+00  1.0000000000E+01  0.0000000000E+00 \r\n";
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 5; ++k) cfg += " 0.0000000000E+00 ";
    cfg += "\r\n";
  }
  cfg += "0 0 0 0 0 \r\n1 1 0  1.0000000000E+00 1\r\n*.TXT\r\n0 100 2 3\r\n--- BEGIN\r\n--- END\r\n";
  return cfg;
}

// The status is checked with EXPECT because gtest's ASSERT macros need a function that returns
// void. After a failed read the path is reported and the caller goes on with whatever s holds.
SpectrumData Read(const std::string& path) {
  SpectrumData s;
  EXPECT_EQ(ReadSpectrumFile(path, s).status, SpectrumReadStatus::Ok) << path;
  return s;
}

// Points are numbered from 1 to PointCount inclusive, and an empty spectrum gives 0. The sum
// equals the number of events only if each event fell into a bin, which is what the callers check.
int Total(const SpectrumData& s) {
  int total = 0;
  for (int k = 1; k <= s.PointCount; ++k) total += s.YData[k];
  return total;
}

TEST(BatchMontecarlo, ASeedGivesTheSpectrumOfCreateMontecarloAgain) {
  Session session(GaussConfig());
  const BatchRun first = RunBatch("montecarlo --events 3000 --seed 77 one.vlm");
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, "file\tpoints\tevents\tseed\none.vlm\t" + std::to_string(Read("one.vlm").PointCount) +
                           "\t3000\t77\n");
  ASSERT_EQ(RunBatch("montecarlo --events 3000 --seed 77 two.vlm").code, 0);
  ASSERT_EQ(RunBatch("montecarlo --events 3000 --seed 78 three.vlm").code, 0);
  // Whole files are compared byte by byte. The run with seed 78 is the counterpart: without it, a
  // command that ignored --seed and used one fixed seed would pass.
  EXPECT_EQ(ReadFile("one.vlm"), ReadFile("two.vlm"));
  EXPECT_NE(ReadFile("one.vlm"), ReadFile("three.vlm"));

  // Create > Montecarlo in the full-screen program started with --seed 77 and this folder's
  // MOLVIRA.CFG, answered Y and 3000.
  session.Configure();
  // The seed and the keys must be in place before MontecarloSpectrum is called, since it draws the
  // events and takes its answers from those keys.
  session.p.Rng.FixBaseSeed(77);
  session.Keys("Y3000{Enter}");
  ASSERT_TRUE(MontecarloSpectrum(session.p, 0, session.p.Settings.BinDimension));
  EXPECT_EQ(ReadFile("one.vlm"), FormatSpectrumFile(session.p.Spectrum));
  const SpectrumData s = Read("one.vlm");
  EXPECT_EQ(Total(s), 3000);
  EXPECT_EQ(s.XData[1], 0);
  EXPECT_EQ(s.XData[2], 2);  // bins of 2 from the configuration
}

TEST(BatchMontecarlo, EverySeedCanBeReadBackExactlyAsADouble) {
  ScratchDir dir;
  // From 2^53 on, doubles no longer tell neighbouring whole numbers apart: 2^53 + 1 rounds to
  // 2^53, so a seed read back through a double could name another spectrum.
  constexpr uint64_t kExact = uint64_t{1} << 53;  // every whole number below is a double
  // The seed is drawn anew in each run, so one run proves little: a generator of 54 bits would
  // stay below the limit half of the time, but eight times in a row only once in 256. --force is
  // needed because the runs share one file name.
  for (int i = 0; i < 8; ++i) {
    const BatchRun r = RunBatch("montecarlo --force --events 10 drawn.vlm");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_LT(std::stoull(Fields(Lines(r.out).at(1)).at(3)), kExact) << r.out;
  }
  const BatchRun largest = RunBatch("montecarlo --events 10 --seed 9007199254740991 top.vlm");
  EXPECT_EQ(largest.code, 0) << largest.err;
  // The first is 2^53 itself, one above the largest seed accepted. The second is 2^64 + 1, which
  // would wrap round to a harmless looking 1 in 64-bit arithmetic.
  for (const char* seed : {"9007199254740992", "18446744073709551617", "-1", "1.5"}) {
    const BatchRun r = RunBatch(std::string("montecarlo --events 10 --seed ") + seed + " bad.vlm");
    EXPECT_EQ(r.code, 2) << seed;
    // The message must quote the seed as it was typed, so a value already wrapped or rounded would
    // not match.
    EXPECT_NE(r.err.find(std::string("--seed: ") + seed + " is "), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists("bad.vlm")) << seed;
  }
}

TEST(BatchMontecarlo, ACountWritesASeriesOfTheSeedsThatFollowOneAnother) {
  ScratchDir dir;
  // The folder runs is not made by the test, so the command has to create it. The number goes
  // between the stem and the extension of RUN.VLM.
  const BatchRun r = RunBatch("montecarlo --events 300 --count 12 --seed 40 --out runs RUN.VLM");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 13u);
  for (int k = 1; k <= 12; ++k) {
    // The number is padded to the digits of the count, two for 12, so that the names sort in the
    // order of the seeds.
    const std::string name = std::string("runs/RUN") + (k < 10 ? "0" : "") + std::to_string(k) + ".VLM";
    const std::vector<std::string> row = Fields(lines[static_cast<size_t>(k)]);
    EXPECT_EQ(row.at(0), name);
    // The series starts at the given seed: file 1 has 40 and file 12 has 51.
    EXPECT_EQ(row.at(3), std::to_string(39 + k));
    // The very spectrum of a single run with that seed.
    ASSERT_EQ(RunBatch("montecarlo --events 300 --seed " + row.at(3) + " single.vlm --force").code, 0);
    EXPECT_EQ(ReadFile(name), ReadFile("single.vlm")) << name;
  }
  // A hundred files take three digits; without a name the series is MC.
  const BatchRun hundred = RunBatch("montecarlo --events 10 --count 100 --out many");
  ASSERT_EQ(hundred.code, 0) << hundred.err;
  EXPECT_EQ(Fields(Lines(hundred.out).at(1)).at(0), "many/MC001.VLM");
  EXPECT_EQ(Fields(Lines(hundred.out).at(100)).at(0), "many/MC100.VLM");
  // Existing files stay, each told; the others are written.
  std::filesystem::remove("runs/RUN05.VLM");
  // Of the 12 files only number 5 is gone: the output is the header and one row, and stderr has 11
  // lines. RUN without an extension must lead to the same .VLM names, or nothing would be in the
  // way.
  const BatchRun again = RunBatch("montecarlo --events 300 --count 12 --seed 40 --out runs RUN");
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(Lines(again.out).size(), 2u);
  EXPECT_EQ(Lines(again.err).size(), 11u);
  EXPECT_TRUE(FileExists("runs/RUN05.VLM"));
  // A series cannot go to standard output, which is what - stands for.
  EXPECT_EQ(RunBatch("montecarlo --events 10 --count 2 -").code, 2);
  // The first seed is still allowed, but the second file would need 9007199254740992, so the whole
  // series has to be checked before anything is drawn.
  EXPECT_EQ(RunBatch("montecarlo --events 10 --count 2 --seed 9007199254740991 x").code, 2);
}

TEST(BatchMontecarlo, FlagsOverrideTheDefaults) {
  ScratchDir dir;  // no MOLVIRA.CFG: the built-in 6+2 over channels 100..300
  ASSERT_EQ(RunBatch("montecarlo --events 500 --seed 1 plain.vlm").code, 0);
  const SpectrumData plain = Read("plain.vlm");
  EXPECT_EQ(plain.XData[1], 100);
  EXPECT_EQ(Total(plain), 500);

  // A constant over (50 - 10) / 4 = 10 bins at 10, 14, ..., 46.
  const BatchRun r = RunBatch("montecarlo --events 2000 --function 2 --params 5 --bins 10 50 4 --quality 1 flat.vlm");
  ASSERT_EQ(r.code, 0) << r.err;
  const SpectrumData flat = Read("flat.vlm");
  ASSERT_EQ(flat.PointCount, 10);
  // The upper end is not a bin of its own: the tenth and last starts at 10 + 4 * 9 = 46 and
  // reaches up to 50.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(flat.XData[k], 10 + 4 * (k - 1));
  EXPECT_EQ(Total(flat), 2000);
}

TEST(BatchMontecarlo, SettingsThatGiveNoSpectrumAreUsageErrorsAndWriteNothing) {
  ScratchDir dir;
  // The target exists and --force is not given, which alone would end with code 1. Code 2 below
  // shows that the settings are judged before the file is looked at.
  WriteFile("old.vlm", "MOLVIRA\r\n1 1\r\n");
  const struct {
    const char* flags;
    const char* reason;
  } cases[] = {
      {"--bins 0 1000 1", "Chn. 0..1000, bin 1 : 1000 bins, 420 at most"},
      {"--bins 0 100 0", "Bin dimension 0 : it must be 1 or more"},
      {"--function 2 --params -1", "The function is not positive at any bin"},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(std::string("montecarlo --events 10 ") + c.flags + " old.vlm");
    EXPECT_EQ(r.code, 2) << c.flags;
    EXPECT_EQ(r.out, "") << c.flags;
    // Only the first line is compared, as more text may follow the reason. If there is no line
    // end, npos + 1 wraps to 0 and the empty string fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), std::string("veldmark: ") + c.reason + "\n");
    EXPECT_EQ(ReadFile("old.vlm"), "MOLVIRA\r\n1 1\r\n") << c.flags;
  }
}

// The files of the folder, but the ones the runner keeps.
std::vector<std::string> Listing(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory iterator promises no order. Sorting goes by character codes, so capitals come
  // first and bad.VLM stands before bad.txt in an expected list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BatchConvert, ImportAndBinImportAsTheMenusDoThem) {
  ScratchDir dir;
  WriteFile("seven.txt", "1 10\n2 20\n3 30\n4 40\n5 50\n6 60\n7 70\n");
  // The $ marks a hexadecimal number: $1F is 1 * 16 + 15 = 31, the count expected in semi.VLM.
  WriteFile("semi.dat", "12;345\r\n-3;$1F\r\n");
  WriteFile("OWN.VLM", "MOLVIRA\r\n10 1\r\n13 1\r\n");
  WriteFile("MOLVIRA.CFG", GaussConfig());  // Separator ";", Bin dimension 2

  BatchRun r = RunBatch("convert --bin 3 seven.txt");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\nseven.txt\tseven.BIN\tblank\t2\n");
  // Each bin has the mean channel and the summed counts of three lines: (1 + 2 + 3) / 3 = 2 with
  // 10 + 20 + 30 = 60, then 5 with 150.
  EXPECT_EQ(ReadFile("seven.BIN"), "MOLVIRA\r\n2 60\r\n5 150\r\n");  // the seventh line is dropped

  r = RunBatch("convert semi.dat seven.txt");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\nsemi.dat\tsemi.VLM\tseparator\t2\nseven.txt\tseven.VLM\tblank\t7\n");
  EXPECT_EQ(ReadFile("semi.VLM"), "MOLVIRA\r\n12 345\r\n-3 31\r\n");

  // --bin 0 takes the Bin dimension; the own format skips its header; (10 + 13) / 2 rounds up.
  r = RunBatch("convert --bin 0 OWN.VLM");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadFile("OWN.BIN"), "MOLVIRA\r\n12 2\r\n");
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\nOWN.VLM\tOWN.BIN\tveldmark\t1\n");

  // A WK1 sheet gives the spectrum the menu reads from it.
  Wk1Writer sheet;
  // The arguments are column, row and value, so the two rows read 5 50 and 6 -60. The cells go
  // between Bof and Eof.
  sheet.Bof().Integer(0, 0, 5).Integer(1, 0, 50).Integer(0, 1, 6).Integer(1, 1, -60).Eof();
  WriteFile("sheet.wk1", sheet.bytes());
  r = RunBatch("convert sheet.wk1");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\nsheet.wk1\tsheet.VLM\twk1\t2\n");
  EXPECT_EQ(ReadFile("sheet.VLM"), "MOLVIRA\r\n5 50\r\n6 -60\r\n");
}

TEST(BatchConvert, OutputsGoIntoDirAndReplaceOnlyWithForce) {
  ScratchDir dir;
  std::filesystem::create_directory("out");
  WriteFile("a.txt", "1 2\n");
  WriteFile("out/a.VLM", "old");
  BatchRun r = RunBatch("convert --out out a.txt");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "veldmark: a.txt: out/a.VLM exists: not replaced (--force replaces it)\n");
  EXPECT_EQ(ReadFile("out/a.VLM"), "old");
  // A refused output must not be put into the current folder instead.
  EXPECT_FALSE(FileExists("a.VLM"));

  r = RunBatch("convert --force --out out a.txt");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).at(1), "a.txt\tout/a.VLM\tblank\t1");
  EXPECT_EQ(ReadFile("out/a.VLM"), "MOLVIRA\r\n1 2\r\n");

  // Two inputs of one output: the second does not replace what the first gave, even forced.
  WriteFile("a.dat", "3 4\n");
  // Both inputs lead to out/a.VLM. --force covers files from before the run, so a.txt may replace
  // the old one, but a.dat may not replace the result of a.txt.
  r = RunBatch("convert --force --out out a.txt a.dat");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "veldmark: a.dat: out/a.VLM was written from another file of this run: not replaced\n");
  EXPECT_EQ(ReadFile("out/a.VLM"), "MOLVIRA\r\n1 2\r\n");
}

TEST(BatchConvert, TheInputIsNeverReplaced) {
  ScratchDir dir;
  // A text file under the fixed name of an Import of a .VLM file, and the menu's way out of
  // it: the first free NAME1.EXT.
  WriteFile("XXX.VLM", "1 2\n3 4\n");
  const BatchRun r = RunBatch("convert --force XXX.VLM");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Lines(r.out).at(1), "XXX.VLM\tXXX1.VLM\tblank\t2");
  EXPECT_EQ(ReadFile("XXX.VLM"), "1 2\n3 4\n");
  EXPECT_EQ(ReadFile("XXX1.VLM"), "MOLVIRA\r\n1 2\r\n3 4\r\n");
}

TEST(BatchConvert, AFileThatCannotBeConvertedLeavesNothingBehind) {
  ScratchDir dir;
  WriteFile("bad.txt", "1 2\n3 4\n5 x\n7 8\n");
  // With --force this file may be replaced, but only by a complete result: the two good lines
  // ahead of the bad one must not cost the old contents.
  WriteFile("bad.VLM", "old");
  WriteFile("caption.txt", "Channel Count\nnone yet\n");
  WriteFile("own.vlm", "MOLVIRA\r\n1 2\r\n");
  WriteFile("good.txt", "9 9\n");
  // The good file comes last, so its row shows that none of the four failures before it ends the
  // run.
  const BatchRun r = RunBatch("convert --force bad.txt caption.txt own.vlm missing.txt good.txt");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\ngood.txt\tgood.VLM\tblank\t1\n");
  EXPECT_EQ(r.err,
            "veldmark: bad.txt: bad number in line 3: nothing written\n"
            "veldmark: caption.txt: data format unknown (headed text: no lines of numbers)\n"
            "veldmark: own.vlm: already in VELDMARK format: not converted\n"
            "veldmark: missing.txt: no such file\n");
  EXPECT_EQ(ReadFile("bad.VLM"), "old");
  // The full list is compared, so a partial output or a forgotten temporary file would show up as
  // an extra name.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"bad.VLM", "bad.txt", "caption.txt", "good.VLM", "good.txt",
                                                 "own.vlm"}));
}

}  // namespace
