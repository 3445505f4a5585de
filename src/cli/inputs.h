#pragma once
// The files a batch command works on, as a command line names them: paths, - for standard
// input, folders (read for the spectrum files they hold, sorted by name), and --files-from
// F (or -) with one name a line, or NUL-separated with -0; and --jobs, the workers that share
// them.
#include <CLI/CLI.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class FileArguments {
 public:
  // FILE..., --files-from, -0 and --jobs. folders: a folder stands for its spectrum files.
  void Add(CLI::App& app, const char* description, bool folders);
  // A folder stands for its files whose names wanted takes, instead.
  void TakeFromFolders(bool (*wanted)(const std::string& name)) {
    folders_ = true;
    wanted_ = wanted;
  }

  // The files of the run in order: the names given, then those read from --files-from.
  // Empty string on success, else the problem, for a usage error: no file named at all, or
  // a list that cannot be read.
  [[nodiscard]] std::string Collect(std::vector<std::string>& files) const;

  // The workers to use: --jobs, else one per CPU.
  unsigned Jobs() const;

 private:
  std::vector<std::string> names_;
  std::string filesFrom_;
  bool nulSeparated_ = false, folders_ = false;
  bool (*wanted_)(const std::string& name) = nullptr;  // nullptr: the spectrum files
  int jobs_ = 0;
};

// The spectrum files (*.VLM in any letter case) of a folder, sorted by name.
std::vector<std::string> SpectrumFilesIn(const std::string& folder);
// The regular files of a folder whose names wanted takes, sorted by name.
std::vector<std::string> FilesIn(const std::string& folder, bool (*wanted)(const std::string& name));
// The name ends in "." and one of extensions (upper case), in any letter case.
bool HasExtension(const std::string& name, std::initializer_list<std::string_view> extensions);
