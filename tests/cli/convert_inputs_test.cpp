// convert's inputs beside plain names: - (standard input, converted to standard output) and
// folders (the files in them of the kinds convert reads).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch_runner.h"

namespace {

// Each case goes through in.txt and the shell's redirection, and exit code, output and error text
// must match to the byte, so messages and line ends (CR LF out, whatever came in) are pinned as
// well.
TEST(ConvertInputs, StandardInputIsConvertedToStandardOutput) {
  ScratchDir dir;
  const struct {
    const char* name;
    // Options end in a blank because the command line joins them directly to the lone "-"; the
    // separator is quoted since the shell would otherwise end the command at the semicolon.
    std::string input, options;
    int code;
    std::string out, err;
  } cases[] = {
      {"two columns", "1 2\r\n-3 4\n", "", 0, "MOLVIRA\r\n1 2\r\n-3 4\r\n", ""},
      {"a number cut to the range", "7 8\n9 99999\n", "", 0, "MOLVIRA\r\n7 8\r\n9 32767\r\n",
       "veldmark: -: numbers cut to -32768..32767: 1\n"},
      // The middle of 1 and 3 with 10 + 20, the middle of 5 and 7 with 30 + 40.
      {"groups of two lines", "1 10\n3 20\n5 30\n7 40\n", "--bin 2 ", 0, "MOLVIRA\r\n2 30\r\n6 70\r\n", ""},
      {"the separator", "1;5\n2;6\n", "--separator ';' ", 0, "MOLVIRA\r\n1 5\r\n2 6\r\n", ""},
      // Reals rounded half away from zero.
      {"a headed text", "# exported\r\nChannel;Count\r\n0;1.5\r\n1;2\r\n2;0.25\r\n", "", 0,
       "MOLVIRA\r\n0 2\r\n1 2\r\n2 0\r\n", ""},
      {"a bad line: nothing written", "7 8\n9 x\n", "", 1, "", "veldmark: -: bad number in line 2: nothing written\n"},
      {"the program's own file", "MOLVIRA\r\n1 2\r\n", "", 1, "",
       "veldmark: -: already in VELDMARK format: not converted\n"},
  };
  for (const auto& k : cases) {
    WriteFile("in.txt", k.input);
    const BatchRun r = RunBatch("convert " + k.options + "- < in.txt");
    EXPECT_EQ(r.code, k.code) << k.name;
    EXPECT_EQ(r.out, k.out) << k.name;
    EXPECT_EQ(r.err, k.err) << k.name;
  }
  // The dash must not be taken for a file name, nor may a result appear beside the redirected
  // file.
  EXPECT_FALSE(FileExists("-"));
  EXPECT_FALSE(FileExists("-.VLM"));
  EXPECT_FALSE(FileExists("in.VLM"));
}

// Both argument lists are refused with code 2 and the usage text, unlike the code 1 of unreadable
// input above. The redirected file is good data, so only the arguments can be the cause, and
// neither a.txt's result nor the folder o may be left behind.
TEST(ConvertInputs, StandardInputGoesAloneAndNotWithOut) {
  ScratchDir dir;
  WriteFile("a.txt", "1 2\n");
  for (const std::string args : {"- a.txt", "--out o -"}) {
    const BatchRun r = RunBatch("convert " + args + " < a.txt");
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_NE(r.err.find("usage: veldmark convert"), std::string::npos) << args;
  }
  EXPECT_FALSE(FileExists("a.VLM"));
  EXPECT_FALSE(std::filesystem::exists("o"));
}

TEST(ConvertInputs, AFolderStandsForItsForeignDataFilesSortedByName) {
  ScratchDir dir;
  std::filesystem::create_directories("runs/inner.txt");  // a folder inside is no file
  // Created in another order than the one expected below, where C.CSV leads because capitals sort
  // before small letters in byte order.
  WriteFile("runs/b.txt", "1 2\n");
  WriteFile("runs/a.DAT", "3 4\n");
  WriteFile("runs/C.CSV", "5,6\n");
  WriteFile("runs/own.vlm", "MOLVIRA\r\n1 1\r\n");
  // Holds the program's own format under another extension; the run must pass over it without an
  // error.
  WriteFile("runs/old.BIN", "MOLVIRA\r\n1 1\r\n");
  WriteFile("runs/notes", "no extension");
  BatchRun r = RunBatch("convert runs");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "file\toutput\tformat\tpoints\n"
            "runs/C.CSV\truns/C.VLM\tseparator\t1\n"
            "runs/a.DAT\truns/a.VLM\tblank\t1\n"
            "runs/b.txt\truns/b.VLM\tblank\t1\n");
  EXPECT_EQ(ReadFile("runs/C.VLM"), "MOLVIRA\r\n5 6\r\n");
  EXPECT_EQ(ReadFile("runs/own.vlm"), "MOLVIRA\r\n1 1\r\n");

  // A folder with nothing to convert stays a folder, and is told as one.
  std::filesystem::create_directory("empty");
  // The only file is already in the program's own format, so nothing is left to convert.
  WriteFile("empty/x.vlm", "MOLVIRA\r\n1 1\r\n");
  r = RunBatch("convert empty");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "veldmark: empty: is a folder\n");
}

}  // namespace
