#pragma once
// Runs a batch command in this process as the shell would start it, its table thrown away.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/batch.h"

inline int RunBatchQuietly(std::vector<std::string> args) {
  args.insert(args.begin(), "veldmark");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDOUT_FILENO);
  close(null);
  const int code = RunBatchCommand(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  return code;
}

// A folder of spectrum files that goes when the run ends.
struct Folder {
  std::string dir;
  std::vector<std::string> files;

  explicit Folder(const char* tag) {
    std::string tmpl = std::string("/tmp/veldmark-") + tag + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Add(const std::string& name, const std::string& content) {
    files.push_back(dir + "/" + name);
    std::FILE* f = std::fopen(files.back().c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + files.back());
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
};
