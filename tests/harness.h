#pragma once
// Shared scaffolding for tests: a scratch folder to run in, a program on the headless
// backend, and readers for what ends up on the screen and on disk.
#include <string>
#include <vector>
#include <string_view>

#include "platform/console.h"
#include "platform/headless.h"
#include "program.h"

// A fresh folder that is the current directory while the object lives.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_, previous_;
};

void WriteFile(const std::string& path, std::string_view content);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// A configuration with DataPath "data", DelayUnit 10 ms and no heading.
std::string TestConfig(std::string_view dataPath = "data", int delayUnit = 10);

// The headless backend that also keeps what the screen showed at every pause, so a test
// can read a message that was on display while a tone sounded.
class TestBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void Present(const TextScreen& screen) override { last_ = screen; }
  void Sleep(int ms) override {
    pauses.push_back(last_);
    HeadlessBackend::Sleep(ms);
  }
  std::vector<TextScreen> pauses;

 private:
  TextScreen last_;
};

// One program on the headless backend, running in a scratch folder that holds
// MOLVIRA.CFG (TestConfig) and an empty data folder.
struct Session {
  explicit Session(const std::string& config = TestConfig(), TimeOfDay start = {10, 0, 0, 0});

  // Queues the script (key notation) and runs the whole program from start-up until the
  // script is used up or the program ends; returns the exit code (0 both ways).
  int Run(std::string_view script);
  // Reads the configuration, as start-up does, so routines can be called directly.
  void Configure();
  // Queues the script and runs main-loop passes from the current state (no start-up) until
  // the script is used up or the program ends; returns the exit code.
  int Loop(std::string_view script);
  // Queues keys (key notation) for a direct call of a routine.
  void Keys(std::string_view script);

  std::string Row(int row) const;  // the 80 characters of a screen row
  // A row as it was shown at the pause-th pause (from 0); empty when there was none.
  std::string PauseRow(size_t pause, int row) const;
  std::string Text(int col, int row, int length) const;
  int Fg(int col, int row) const { return con.At(col, row).attr & 15; }
  int Bg(int col, int row) const { return con.At(col, row).attr >> 4; }

  ScratchDir dir;
  TestBackend backend;
  Console con{backend};
  Program p{con};
  bool ended = false;  // the program ended through ProgramExit
};

// A spectrum of the given points, 1-based.
SpectrumData MakeSpectrum(std::initializer_list<std::pair<int, int>> points);
