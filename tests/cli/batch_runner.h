#pragma once
// Runs the real program's batch commands in the current folder and keeps what they wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

struct BatchRun {
  int code = -1;
  std::string out, err;
};

// args is shell text, so a test can quote names with blanks; before is shell text run first
// in the same shell (a ulimit, a variable).
inline BatchRun RunBatch(const std::string& args, const std::string& before = "") {
  const std::string command = before + std::string(VELDMARK_BINARY) + " " + args + " >.batch-out 2>.batch-err";
  const int status = std::system(command.c_str());
  BatchRun r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(".batch-out");
  r.err = ReadFile(".batch-err");
  std::remove(".batch-out");
  std::remove(".batch-err");
  return r;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}
