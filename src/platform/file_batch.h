#pragma once
// Many small files written whole or not at all, with their folder synced once for them all
// instead of once for each: each goes to a temporary file beside its target, synced on the
// thread that adds it (so that the workers of a run sync side by side), and Commit renames
// every temporary file over its target, then syncs the folders. A file appears only
// complete; until Commit none appears, and a batch dropped without Commit (or a run
// interrupted by a signal) leaves nothing behind.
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
  // Makes every file added appear under its name; the ones that could not.
  std::vector<Failure> Commit();

 private:
  struct Pending {
    std::string path, temp;
    int slot;  // of the temporary file, for a signal's clean-up
  };
  unsigned newMode_;  // the permissions of a file made the ordinary way
  std::mutex mutex_;
  std::vector<Pending> pending_;
};

}  // namespace dosfs
