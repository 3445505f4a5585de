/*
 * Gives each test a private folder and a program driven by scripted keys. ScratchDir switches the
 * current directory, Session fills the folder and feeds parsed keys to the backend, and Run or
 * Loop goes on until the keys or the program end. The current directory belongs to the whole
 * process, so nested sessions must end in reverse order.
 */
#include "harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/key_script.h"
#include "files/config.h"
#include "shell/main_loop.h"
#include "shell/program_run.h"

ScratchDir::ScratchDir() {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/veldmark-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made) throw std::runtime_error("mkdtemp failed");
  path_ = made;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Leave the folder before deleting it; the error_code forms keep the destructor from throwing.
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A file that cannot be opened reads as an empty text; FileExists tells the two apart.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// Values are known by their position alone, so the order of lines and fields matters.
std::string TestConfig(std::string_view dataPath, int delayUnit) {
  const std::string zero = " 0.0000000000E+00 ";
  std::string params;
  for (int i = 0; i < 5; ++i) params += zero;
  std::string cfg;
  cfg += std::string(dataPath) + "\r\n";
  cfg += std::string(15, ' ') + std::string(11, ' ') + ".\r\n";
  cfg += "+,\r\n";
  cfg += " 1.0000000000E+00  1.0000000000E+00\r\n";
  for (int r = 0; r < 4; ++r) cfg += params + "\r\n";
  cfg += "0 0 0 0 0 \r\n";
  cfg += "1 1 " + std::to_string(delayUnit) + "  1.0000000000E+00 1\r\n";
  cfg += "*.TXT\r\n";
  cfg += "0 100 1 1\r\n";
  cfg += "--- BEGIN\r\n--- END\r\n";
  return cfg;
}

// dir is the first member, so the relative names here already land in the scratch folder.
Session::Session(const std::string& config, TimeOfDay start) : backend({}, start) {
  WriteFile("MOLVIRA.CFG", config);
  std::filesystem::create_directory("data");
}

// Steps are appended: keys left over from an earlier call are read first.
void Session::Keys(std::string_view script) {
  std::string error;
  const auto steps = ParseKeyScript(script, error);
  if (!steps) throw std::runtime_error("bad key script: " + error);
  backend.Append(*steps);
}

// Running out of keys is a normal stop and returns 0, so only ended distinguishes it from an exit
// with code 0.
int Session::Run(std::string_view script) {
  Keys(script);
  try {
    const int code = RunProgram(p);
    ended = true;
    return code;
  } catch (const ScriptExhausted&) {
    return 0;
  }
}

void Session::Configure() { ReadConfiguration(p); }

int Session::Loop(std::string_view script) {
  Keys(script);
  try {
    RunMainLoop(p);
  } catch (const ScriptExhausted&) {
    return 0;
  } catch (const ProgramExit& e) {
    ended = true;
    return e.code;
  }
}

std::string Session::Text(int col, int row, int length) const {
  std::string s;
  for (int i = 0; i < length && col + i <= ScreenCols; ++i) s += static_cast<char>(con.At(col + i, row).ch);
  return s;
}

std::string Session::Row(int row) const { return Text(1, row, ScreenCols); }

std::string Session::PauseRow(size_t pause, int row) const {
  // An empty row makes a comparison fail instead of reading past the saved screens.
  if (pause >= backend.pauses.size()) return {};
  std::string s;
  for (int col = 1; col <= ScreenCols; ++col) s += static_cast<char>(backend.pauses[pause].At(col, row).ch);
  return s;
}

SpectrumData MakeSpectrum(std::initializer_list<std::pair<int, int>> points) {
  SpectrumData s;
  for (const auto& [x, y] : points) {
    // Counting up first leaves slot 0 unused: the first point goes to index 1.
    ++s.PointCount;
    s.XData[s.PointCount] = static_cast<int16_t>(x);
    s.YData[s.PointCount] = static_cast<int16_t>(y);
  }
  return s;
}
