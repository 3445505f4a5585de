// The batch command line: usage errors, help, and the three forms of the tables.
#include <gtest/gtest.h>

#include <string>

#include "batch_runner.h"

namespace {

// The rows share one folder, so a row that wrote o.vlm or a.VLM in spite of its error is caught at
// once, with its arguments in the message. The a.VLM check needs a file system that tells letter
// case apart, as a.vlm is there from the start.
TEST(BatchUsage, ABadCommandLineExitsTwoWithTheUsageLineAndWritesNothing) {
  ScratchDir dir;
  WriteFile("a.vlm", "MOLVIRA\r\n1 2\r\n");
  WriteFile("a.txt", "1 2\r\n");
  const struct {
    const char* args;
    const char* command;
  } cases[] = {
      {"info", "info"},                                        // no file
      {"info --format xml a.vlm", "info"},                     // no such format
      {"info --bogus a.vlm", "info"},                          // no such flag
      {"integral --range 5 a.vlm", "integral"},                // one channel of two
      {"integral --range 1 40000 a.vlm", "integral"},          // beyond 16 bits
      {"montecarlo o.vlm", "montecarlo"},                      // no events
      {"montecarlo --events 0 o.vlm", "montecarlo"},           // events 1..60000
      {"montecarlo --events 60001 o.vlm", "montecarlo"},
      {"montecarlo --events 10 --function 8 o.vlm", "montecarlo"},
      {"montecarlo --events 10 --function 6+ o.vlm", "montecarlo"},
      {"montecarlo --events 10 --function 2+2+2+2+2+2 o.vlm", "montecarlo"},  // six terms
      {"montecarlo --events 10 --params 1,x o.vlm", "montecarlo"},
      {"montecarlo --events 10 --quality 6 o.vlm", "montecarlo"},
      {"montecarlo --events 10 --bins 1 2 o.vlm", "montecarlo"},
      {"montecarlo --events 10 --seed -1 o.vlm", "montecarlo"},
      {"convert --bin x a.txt", "convert"},
      {"convert --separator ab --out nowhere a.txt", "convert"},
      {"convert --separator ab a.txt", "convert"},
      {"fit --function 6+2 --fix E a.vlm", "fit"},  // 6+2 has A..D
      {"fit --weights chi a.vlm", "fit"},
      {"help bogus", "help"},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    // The line feed in front means that a reason has to come before the usage line, and the blank
    // at the end keeps a longer command name from matching. The word is in small letters here,
    // while the help text writes Usage.
    EXPECT_NE(r.err.find("\nusage: veldmark " + std::string(c.command) + " "), std::string::npos)
        << c.args << ": " << r.err;
    EXPECT_FALSE(FileExists("o.vlm")) << c.args;
    EXPECT_FALSE(FileExists("a.VLM")) << c.args;
  }
}

// --range takes the next two arguments whatever they look like: in the second row a.vlm is read as
// the last channel, so the reason complains about the file name. With nothing left to take, as in
// the first row, the general sentence stands alone.
TEST(BatchUsage, TheReasonNamesTheOptionAndTheProblemInOneLine) {
  ScratchDir dir;
  WriteFile("a.vlm", "MOLVIRA\r\n1 2\r\n");
  const struct {
    const char* args;
    const char* reason;
  } cases[] = {
      {"integral --range 5", "--range needs two channels, FIRST LAST"},
      {"integral --range 5 a.vlm",
       "--range needs two channels, FIRST LAST: a.vlm is not a whole number (-32768..32767)"},
      {"integral --range 1 40000 a.vlm", "--range needs two channels, FIRST LAST: 40000 is not in -32768..32767"},
      {"info --bogus a.vlm", "unknown option --bogus"},
      {"info --format xml a.vlm", "--format: xml is not one of tsv, table, json"},
      {"montecarlo --events 10 a.vlm b.vlm", "unexpected argument 'b.vlm'"},
      // A number too big for any type is told as typed, against the bounds of its option.
      {"montecarlo --events 1" "0000000000000000000000000000000000000 o.vlm",
       "--events: 10000000000000000000000000000000000000 is not in 1..60000"},
      {"convert --bin 1e400 a.vlm", "--bin: 1e400 is not a whole number (-32768..32767)"},
      // Settings that cannot give a result are mistakes of the command line.
      {"montecarlo --events 10 --bins 0 100 0 o.vlm", "Bin dimension 0 : it must be 1 or more"},
      {"fit --function 6+2 --fix ABCD a.vlm", "--fix ABCD: all the parameters in use are fixed: nothing to fit"},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    // Compares the first line of stderr and leaves the rest open, as a usage line may follow.
    // Without a line feed, find gives npos and substr takes the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("veldmark: ") + c.reason) << c.args;
  }
}

// The slip is one letter too many in infoo and two letters swapped in intergal and montecralo;
// draw is near none of the commands and gets the pointer to help instead. The whole of stderr is
// compared, so a usage line after the message would fail the test.
TEST(BatchUsage, AMistypedCommandIsToldWithTheNearestOne) {
  ScratchDir dir;
  const struct {
    const char* args;
    const char* err;
  } cases[] = {
      {"infoo x.vlm", "veldmark: 'infoo' is not a command; did you mean 'info'?\n"},
      {"intergal", "veldmark: 'intergal' is not a command; did you mean 'integral'?\n"},
      {"montecralo", "veldmark: 'montecralo' is not a command; did you mean 'montecarlo'?\n"},
      {"draw", "veldmark: 'draw' is not a command; veldmark help lists them\n"},
  };
  for (const auto& c : cases) {
    const BatchRun r = RunBatch(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, c.err) << c.args;
  }
}

TEST(BatchHelp, EveryCommandHasItsHelpBothWays) {
  ScratchDir dir;
  for (const std::string command : {"info", "integral", "fit", "convert", "montecarlo"}) {
    const BatchRun viaHelp = RunBatch("help " + command);
    const BatchRun viaFlag = RunBatch(command + " --help");
    EXPECT_EQ(viaHelp.code, 0) << command;
    EXPECT_EQ(viaFlag.code, 0) << command;
    EXPECT_NE(viaHelp.out.find("Usage: veldmark " + command + " "), std::string::npos) << viaHelp.out;
    EXPECT_NE(viaHelp.out.find("Example"), std::string::npos) << command;
    EXPECT_EQ(viaHelp.out, viaFlag.out) << command;
    EXPECT_EQ(viaHelp.err + viaFlag.err, "") << command;
    // Not a terminal: 80 columns.
    for (const std::string& line : Lines(viaHelp.out)) EXPECT_LE(line.size(), 80u) << command << ": " << line;
  }
  // In the list a command stands after two blanks and before one, so fit or info inside another
  // word does not count as its entry.
  const BatchRun list = RunBatch("help");
  EXPECT_EQ(list.code, 0);
  for (const char* command : {"info", "integral", "fit", "convert", "montecarlo"})
    EXPECT_NE(list.out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

TEST(ProgramUsage, TheFullScreenCommandLineExitsTwoOnWhatItCannotUnderstand) {
  ScratchDir dir;
  // No batch command comes first in these rows, so the options are read as those of the
  // full-screen program. The last row joins two options; the others fail on a single one.
  for (const char* args : {"--bogus", "--graphics=pixels", "--seed -3", "--keys a --keys-file b"}) {
    const BatchRun r = RunBatch(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_NE(r.err, "") << args;
  }
  const BatchRun help = RunBatch("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("\nUsage: veldmark [OPTIONS]"), std::string::npos) << "not the path it was started by";
  EXPECT_NE(help.out.find("veldmark help"), std::string::npos) << "the batch commands are named";
}

TEST(BatchTable, NoHeaderLeavesTheNamesOutAndQuietOnlyTheNotes) {
  ScratchDir dir;
  WriteFile("a.vlm", "MOLVIRA\r\n10 5\r\n11 -2\r\n");
  WriteFile("big.txt", "1 99999\r\n");
  // The own format has no live or real time and no calibration: those cells are empty.
  EXPECT_EQ(RunBatch("info --no-header a.vlm").out, "a.vlm\t2\t10\t11\t3\t5\t10\t-2\t11\tveldmark\t\t\t\n");
  // The empty cells at the end leave nothing behind in the table form, not even blanks, while the
  // tab-separated row above keeps its three tabs. The total is 5 + -2 = 3.
  EXPECT_EQ(RunBatch("info --no-header --format table a.vlm").out, "a.vlm  2  10  11  3  5  10  -2  11  veldmark\n");
  // JSON names the fields in each row and has no header to leave out, so the option changes
  // nothing.
  EXPECT_EQ(RunBatch("info --no-header --format json a.vlm").out, RunBatch("info --format json a.vlm").out);

  const BatchRun noisy = RunBatch("convert big.txt");
  EXPECT_EQ(noisy.err, "veldmark: big.txt: numbers cut to -32768..32767: 1\n");
  // --force because the run above has already made big.VLM. --quiet drops the note about 99999
  // being cut but not the error, and the missing file turns the exit code to 1 although big.txt is
  // converted and listed.
  const BatchRun quiet = RunBatch("convert --quiet --force big.txt missing.txt");
  EXPECT_EQ(quiet.code, 1);
  EXPECT_EQ(quiet.out, "file\toutput\tformat\tpoints\nbig.txt\tbig.VLM\tblank\t1\n");
  EXPECT_EQ(quiet.err, "veldmark: missing.txt: no such file\n");  // failures are still told
}

TEST(BatchTable, TabSeparatedWhenPipedAlignedOrJsonOnRequest) {
  ScratchDir dir;
  WriteFile("a.vlm", "MOLVIRA\r\n10 5\r\n11 -2\r\n");
  WriteFile("long name.vlm", "MOLVIRA\r\n");
  WriteFile("tab\there.vlm", "MOLVIRA\r\n1 -300\r\n");
  const std::string files = "a.vlm 'long name.vlm' 'tab\there.vlm'";

  EXPECT_EQ(RunBatch("info " + files).out, RunBatch("info --format tsv " + files).out);
  // Index 3 is the third file, since the header is at 0. The tab in its name comes out as a
  // backslash and a t; a real one would shift the cells after it.
  EXPECT_EQ(Lines(RunBatch("info " + files).out).at(3), "tab\\there.vlm\t1\t1\t1\t-300\t-300\t1\t-300\t1\tveldmark\t\t\t");

  // Names to the left, numbers to the right under the right end of their column's name.
  EXPECT_EQ(RunBatch("info --format table " + files).out,
            "file           points  first_channel  last_channel  total   max  max_channel   min  min_channel  format    "
            "live_s  real_s  calibration\n"
            "a.vlm               2             10            11      3     5           10    -2           11  veldmark\n"
            "long name.vlm       0                                   0                                        veldmark\n"
            "tab\\there.vlm       1              1             1   -300  -300            1  -300            1  veldmark\n");

  // For the file without points the total is 0 while the channels, max and min are null, since
  // there is no point to take them from; the table form above leaves those cells blank.
  EXPECT_EQ(RunBatch("info --format json a.vlm 'long name.vlm'").out,
            "[\n"
            " {\"file\": \"a.vlm\", \"points\": 2, \"first_channel\": 10, \"last_channel\": 11, \"total\": 3, "
            "\"max\": 5, \"max_channel\": 10, \"min\": -2, \"min_channel\": 11, \"format\": \"veldmark\", "
            "\"live_s\": null, \"real_s\": null, \"calibration\": null},\n"
            " {\"file\": \"long name.vlm\", \"points\": 0, \"first_channel\": null, \"last_channel\": null, "
            "\"total\": 0, \"max\": null, \"max_channel\": null, \"min\": null, \"min_channel\": null, "
            "\"format\": \"veldmark\", \"live_s\": null, \"real_s\": null, \"calibration\": null}\n"
            "]\n");
  EXPECT_EQ(RunBatch("info --format json missing.vlm").out, "[]\n");
  EXPECT_EQ(RunBatch("info --format json 'tab\there.vlm'").out.substr(0, 26), "[\n {\"file\": \"tab\\u0009here");
}

}  // namespace
