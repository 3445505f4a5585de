// The files of a batch run as a command line gives them (names, -, folders, --files-from),
// and the rows of a run shared by several workers, which come out as one worker writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch_runner.h"

namespace {

std::string Spectrum(int count) { return "MOLVIRA\r\n1 " + std::to_string(count) + "\r\n"; }

// The file column of each row.
std::vector<std::string> FileColumn(const std::string& out) {
  std::vector<std::string> files;
  const std::vector<std::string> lines = Lines(out);
  for (size_t i = 1; i < lines.size(); ++i) files.push_back(Fields(lines[i]).at(0));
  return files;
}

TEST(BatchInputs, NamesStandardInputFoldersAndListsInTheOrderGiven) {
  ScratchDir dir;
  std::filesystem::create_directory("runs");
  WriteFile("runs/b.VLM", Spectrum(2));
  WriteFile("runs/A.vlm", Spectrum(1));
  WriteFile("runs/c.VLM", Spectrum(3));
  WriteFile("runs/notes.txt", "not a spectrum");
  std::filesystem::create_directory("runs/inner.vlm");  // a folder is no spectrum file
  WriteFile("one.vlm", Spectrum(7));
  WriteFile("list", "one.vlm\r\nruns/c.VLM\n\n");
  WriteFile("nul-list", std::string("runs/b.VLM\0one.vlm\0", 19));

  // A folder gives its spectrum files sorted by name; - is standard input.
  BatchRun r = RunBatch("info one.vlm runs - < runs/c.VLM");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(FileColumn(r.out), (std::vector<std::string>{"one.vlm", "runs/A.vlm", "runs/b.VLM", "runs/c.VLM", "-"}));
  EXPECT_EQ(Fields(Lines(r.out).at(5)).at(4), "3");

  r = RunBatch("info runs/A.vlm --files-from list");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(FileColumn(r.out), (std::vector<std::string>{"runs/A.vlm", "one.vlm", "runs/c.VLM"}));

  r = RunBatch("info -0 --files-from - < nul-list");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(FileColumn(r.out), (std::vector<std::string>{"runs/b.VLM", "one.vlm"}));

  for (const char* args : {"info", "info --files-from missing-list", "info --files-from - - < list"}) {
    r = RunBatch(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_EQ(r.err.rfind("veldmark: ", 0), 0u) << r.err;
  }
}

TEST(BatchJobs, RowsAndFailuresKeepTheOrderOfTheFilesWhateverTheWorkers) {
  ScratchDir dir;
  std::string names;
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    const std::string name = std::string("s").append(std::to_string(i)).append(".vlm");
    if (i % 37 == 5) {
      WriteFile(name, "MOLVIRA\r\n1 x\r\n");  // fails in its place
    } else {
      WriteFile(name, Spectrum(i));
      expected.push_back(name);
    }
    names += name + "\n";
  }
  WriteFile("list", names);
  const BatchRun one = RunBatch("integral --jobs 1 --files-from list");
  EXPECT_EQ(one.code, 1);
  EXPECT_EQ(Lines(one.err).size(), 6u) << one.err;
  for (const char* jobs : {"2", "4", "16"}) {
    const BatchRun many = RunBatch(std::string("integral --jobs ") + jobs + " --files-from list");
    EXPECT_EQ(many.code, 1) << jobs;
    EXPECT_EQ(many.out, one.out) << jobs;
    EXPECT_EQ(many.err, one.err) << jobs;
  }
  const BatchRun info = RunBatch("info -j 3 --files-from list");
  EXPECT_EQ(FileColumn(info.out), expected);
  EXPECT_EQ(RunBatch("info --jobs 0 s0.vlm").code, 2);
}

}  // namespace
