#pragma once
// The files a batch run has written so far, known by their identity on disk (device and
// inode) rather than by their names: "scan.VLM", "./scan.VLM", a path through a link and a
// name of another letter case on a case-folding disk all reach the same file, and a later
// input must not replace what an earlier one gave.
#include <sys/types.h>

#include <mutex>
#include <set>
#include <string>
#include <utility>

class RunOutputs {
 public:
  // True when path names a file that this run wrote.
  bool Wrote(const std::string& path) const;
  // Notes the file now at path as written by this run.
  void Add(const std::string& path);

 private:
  mutable std::mutex mutex_;  // workers of one run share the set
  std::set<std::pair<dev_t, ino_t>> files_;
};
