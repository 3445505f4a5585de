/*
 * Identifies files through stat, which follows links; a path it cannot reach counts as not written
 * and is not added.
 */
#include "cli/run_outputs.h"

#include <sys/stat.h>

bool RunOutputs::Wrote(const std::string& path) const {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  const std::lock_guard lock(mutex_);
  return files_.count({st.st_dev, st.st_ino}) > 0;
}

void RunOutputs::Add(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return;
  const std::lock_guard lock(mutex_);
  files_.insert({st.st_dev, st.st_ino});
}
