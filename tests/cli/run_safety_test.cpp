// What a batch run leaves on disk when several inputs meet, when a write is refused, and when
// the run is cut short by a signal: whole files or nothing, and never a lost result.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch_runner.h"

namespace {

namespace fs = std::filesystem;

// The names in the folder that start with a dot: the temporary files of unfinished writes.
std::vector<std::string> HiddenFiles(const std::string& dir = ".") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.' && name.rfind(".batch-", 0) != 0) names.push_back(name);
  }
  return names;
}

std::string CountLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + " " + std::to_string(1000 + i) + "\r\n";
  return text;
}

TEST(BatchConvertRun, AnOutputOfThisRunIsNeverReplacedByALaterInput) {
  ScratchDir dir;
  for (int i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    WriteFile("scan.00" + n + ".txt", n + " " + n + "00\r\n");
  }
  for (const std::string out : {"", "--out . "}) {
    std::error_code ec;
    fs::remove("scan.VLM", ec);
    const BatchRun r = RunBatch("convert --force " + out + "scan.001.txt scan.002.txt scan.003.txt");
    EXPECT_EQ(r.code, 1) << out;
    ASSERT_EQ(Lines(r.out).size(), 2u) << out << r.out;
    EXPECT_EQ(Fields(Lines(r.out)[1]).at(0), "scan.001.txt") << out;
    EXPECT_EQ(Lines(r.err).size(), 2u) << r.err;
    EXPECT_NE(r.err.find("scan.002.txt: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("scan.003.txt: "), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile("scan.VLM"), "MOLVIRA\r\n1 100\r\n") << out;
  }
}

TEST(BatchConvertRun, WorkersLeaveWhatOneWorkerLeaves) {
  ScratchDir dir;
  // Pairs of inputs of one output: the first of a pair is written and the second refused,
  // unless the first cannot be converted, when the second is.
  std::string names;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    WriteFile("p" + n + ".txt", i % 5 == 0 ? "not data\r\n" : n + " 1\r\n");
    WriteFile("p" + n + ".dat", n + " 2\r\n");
    names += " p" + n + ".txt p" + n + ".dat";
  }
  const BatchRun one = RunBatch("convert --jobs 1 --out one" + names);
  const BatchRun many = RunBatch("convert --jobs 8 --out many" + names);
  EXPECT_EQ(one.code, 1);
  EXPECT_EQ(many.code, 1);
  std::string expected = one.out, err = one.err;
  for (std::string* text : {&expected, &err})
    for (size_t at; (at = text->find("one/")) != std::string::npos;) text->replace(at, 4, "many/");
  EXPECT_EQ(many.out, expected);
  EXPECT_EQ(many.err, err);
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadFile("many/p" + n + ".VLM"), "MOLVIRA\r\n" + n + (i % 5 == 0 ? " 2" : " 1") + "\r\n") << i;
  }
  WriteFile("file", "");
  const BatchRun notAFolder = RunBatch("convert --out file/sub p1.txt");
  EXPECT_EQ(notAFolder.code, 1);
  EXPECT_EQ(notAFolder.err.rfind("veldmark: file/sub: cannot make the folder: ", 0), 0u) << notAFolder.err;
}

TEST(BatchConvertRun, AFileTooLargeForTheLimitFailsAloneAndTheRunGoesOn) {
  ScratchDir dir;
  WriteFile("big.txt", CountLines(2000));  // about 20 kB of output against a limit of 4 kB
  WriteFile("small.txt", "1 2\r\n");
  const BatchRun r = RunBatch("convert --force big.txt small.txt", "ulimit -f 8; ");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.out, "file\toutput\tformat\tpoints\nsmall.txt\tsmall.VLM\tblank\t1\n");
  EXPECT_EQ(r.err.rfind("veldmark: big.txt: cannot write big.VLM: ", 0), 0u) << r.err;
  EXPECT_FALSE(FileExists("big.VLM"));
  EXPECT_EQ(HiddenFiles(), std::vector<std::string>{});
}

// Runs convert with its writes stalled after the first kilobyte, sends sig once the stall is
// reached, and returns the wait status.
int ConvertKilledBy(int sig, const std::string& input) {
  const std::string mark = fs::current_path().string() + ".stalled";
  std::error_code ec;
  fs::remove(mark, ec);
  const std::string library = fs::path(VELDMARK_BINARY).parent_path() / "libveldmark_failing_io.so";
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("LD_PRELOAD", library.c_str(), 1);
    setenv("FAILIO_DIR", fs::current_path().c_str(), 1);
    setenv("FAILIO_STALL_BYTES", "1000", 1);
    setenv("FAILIO_STALL_MARK", mark.c_str(), 1);
    // A sanitizer build wants its runtime first among the libraries; the preloaded one is.
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    execl(VELDMARK_BINARY, VELDMARK_BINARY, "convert", "--force", input.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 1000 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(mark)) << "the write never stalled";
  kill(pid, sig);
  int status = 0;
  waitpid(pid, &status, 0);
  fs::remove(mark, ec);
  return status;
}

TEST(BatchConvertRun, ASignalRemovesTheUnfinishedFileAndEndsTheRunByThatSignal) {
  ScratchDir dir;
  WriteFile("big.txt", CountLines(2000));
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const int status = ConvertKilledBy(sig, "big.txt");
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig << ": status " << status;
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << sig;
    EXPECT_FALSE(FileExists("big.VLM")) << sig;
  }
}

// Runs convert on input with its writes stalled after the first kilobyte, cuts the input
// to keep bytes once the stall is reached, lets the writes go on, and returns the exit
// status; stderr holds what the run wrote there.
int ConvertCutShort(const std::string& input, uintmax_t keep, const std::string& jobs, std::string& stderrText) {
  const std::string mark = fs::current_path().string() + ".stalled";
  const std::string errors = fs::current_path().string() + ".stderr";
  std::error_code ec;
  fs::remove(mark, ec);
  const std::string library = fs::path(VELDMARK_BINARY).parent_path() / "libveldmark_failing_io.so";
  const pid_t pid = fork();
  if (pid == 0) {
    if (std::FILE* f = std::freopen(errors.c_str(), "w", stderr); f == nullptr) _exit(126);
    setenv("LD_PRELOAD", library.c_str(), 1);
    setenv("FAILIO_DIR", fs::current_path().c_str(), 1);
    setenv("FAILIO_STALL_BYTES", "1000", 1);
    setenv("FAILIO_STALL_MARK", mark.c_str(), 1);
    setenv("FAILIO_STALL_RESUME", "1", 1);
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    execl(VELDMARK_BINARY, VELDMARK_BINARY, "convert", "--jobs", jobs.c_str(), input.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 1000 && !fs::exists(mark); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(mark)) << "the write never stalled";
  fs::resize_file(input, keep);
  fs::remove(mark, ec);
  int status = 0;
  waitpid(pid, &status, 0);
  stderrText = ReadFile(errors);
  fs::remove(errors, ec);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(BatchConvertRun, AnInputCutShortWhileItIsReadIsAReadErrorAndWritesNothing) {
  ScratchDir dir;
  WriteFile("MOLVIRA.CFG", TestConfig());
  std::string line = "12 345\n", text;
  // Big enough to be read ahead in blocks over several threads, and cut far behind them.
  for (int i = 0; i < (40 << 20) / 7; ++i) text += line;
  // One thread reading in pieces, and several sharing the lines of the file.
  for (const std::string jobs : {"1", "4"}) {
    WriteFile("big.txt", text);
    std::string err;
    EXPECT_EQ(ConvertCutShort("big.txt", 30 << 20, jobs, err), 1) << jobs;
    EXPECT_EQ(err, "veldmark: big.txt: cannot be read: the file was cut short while it was read\n") << jobs;
    EXPECT_FALSE(FileExists("big.VLM")) << jobs;
    EXPECT_EQ(HiddenFiles(), std::vector<std::string>{}) << jobs;
  }
}

TEST(BatchMontecarloRun, AnExistingFileIsReplacedOnlyWithForce) {
  ScratchDir dir;
  WriteFile("old.vlm", "MOLVIRA\r\n1 1\r\n");
  WriteFile("MOLVIRA.CFG", TestConfig());
  for (const std::string name : {"old.vlm", "MOLVIRA.CFG"}) {
    const std::string before = ReadFile(name);
    const BatchRun r = RunBatch("montecarlo --events 10 --seed 3 --function 2 --params 5 --bins 0 10 1 " + name);
    EXPECT_EQ(r.code, 1) << name;
    EXPECT_EQ(r.out, "file\tpoints\tevents\tseed\n") << name;  // no row
    EXPECT_EQ(r.err, "veldmark: " + name + ": exists: not replaced (--force replaces it)\n") << name;
    EXPECT_EQ(ReadFile(name), before) << name;
  }
  fs::remove("MOLVIRA.CFG");
  const BatchRun forced = RunBatch("montecarlo --force --events 10 --seed 3 old.vlm");
  EXPECT_EQ(forced.code, 0) << forced.err;
  EXPECT_NE(ReadFile("old.vlm"), "MOLVIRA\r\n1 1\r\n");

  // - is standard output: the spectrum itself, and no file of that name.
  const BatchRun piped = RunBatch("montecarlo --events 10 --seed 3 -");
  EXPECT_EQ(piped.code, 0) << piped.err;
  EXPECT_EQ(piped.out, ReadFile("old.vlm"));
  EXPECT_FALSE(FileExists("-"));
}

}  // namespace
