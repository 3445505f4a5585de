#pragma once
// Many small files written whole or not at all, made durable together instead of one by one:
// each goes to a temporary file beside its target, and Commit syncs them all side by side,
// renames each synced one over its target, then syncs the folders. A file appears only
// complete and only once its data are on disk; until Commit none appears, and a batch dropped
// without Commit (or a run interrupted by a signal) leaves nothing behind. Syncing at the end
// rather than as each file is written lets the file system write them all in a few large
// commits, and the writing of the data starts at once in the background all the same.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

class FileBatch {
 public:
  FileBatch();
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Writes content into a temporary file for path (a POSIX path). Empty string on success,
  // else a short reason. Safe to call from several threads at once.
  [[nodiscard]] std::string Add(const std::string& path, std::string_view content);

  struct Failure {
    std::string path, reason;
  };
  // Makes every file added appear under its name, the syncs made on up to workers threads;
  // the ones that could not.
  std::vector<Failure> Commit(unsigned workers = 1);

 private:
  struct Pending {
    std::string path, temp;
    int slot;       // of the temporary file, for a signal's clean-up
    unsigned mode;  // the permissions it gets before it is synced
  };
  unsigned newMode_;  // the permissions of a file made the ordinary way
  std::mutex mutex_;
  std::vector<Pending> pending_;
};

}  // namespace dosfs
