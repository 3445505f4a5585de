#include "platform/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

#include "platform/dosfs.h"
#include "platform/temporary_files.h"

namespace dosfs {
namespace {

std::string FolderOf(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? "." : path.substr(0, cut + 1);
}

int WriteWhole(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return ENOSPC;
    content.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// The kernel starts writing the data out now, while the caller goes on; Commit's sync then
// mostly waits for writes already under way.
void StartWriting(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

// Gives the file at path (made by mkstemp, so its owner may read it) its mode and syncs it:
// 0, or why it cannot be known to be on disk. The mode is set only now because a file made
// to be read-only, or write-only, could not be opened again to be synced.
int Finish(const std::string& path, unsigned mode) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = fchmod(fd, static_cast<mode_t>(mode)) != 0 ? errno : 0;
  if (err == 0 && fsync(fd) != 0) err = errno;
  close(fd);
  return err;
}

}  // namespace

// umask can only be read by setting it, which is safe only before the workers start.
FileBatch::FileBatch() {
  const mode_t mask = umask(0);
  umask(mask);
  newMode_ = 0666 & ~mask;
}

FileBatch::~FileBatch() {
  for (const Pending& p : pending_) {
    unlink(p.temp.c_str());
    ForgetTemporaryFile(p.slot);
  }
}

std::string FileBatch::Add(const std::string& path, std::string_view content) {
  if (path.empty()) return Reason(ENOENT);
  if (path.back() == '/') return Reason(EISDIR);
  const std::string folder = FolderOf(path);
  std::string temp = (folder == "." ? std::string() : folder) + "." + path.substr(path.rfind('/') + 1) + ".XXXXXX";
  struct stat old {};
  const bool existed = stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return Reason(EISDIR);
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Reason(errno);
  const int slot = RememberTemporaryFile(temp);
  const unsigned mode = existed ? (old.st_mode & 07777) : newMode_;
  int err = WriteWhole(fd, content);
  if (err == 0) StartWriting(fd);
  if (close(fd) != 0 && errno != EINTR && err == 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    ForgetTemporaryFile(slot);
    return Reason(err);
  }
  const std::lock_guard lock(mutex_);
  pending_.push_back({path, std::move(temp), slot, mode});
  return {};
}

std::vector<FileBatch::Failure> FileBatch::Commit(unsigned workers) {
  std::vector<int> errors(pending_.size(), 0);
  std::atomic<size_t> next{0};
  const auto sync = [&] {
    for (size_t i = next++; i < pending_.size(); i = next++) errors[i] = Finish(pending_[i].temp, pending_[i].mode);
  };
  {
    std::vector<std::jthread> helpers;
    const size_t extra = std::min<size_t>(std::max(workers, 1u), pending_.size() / 4 + 1) - 1;
    for (size_t k = 0; k < extra; ++k) helpers.emplace_back(sync);
    sync();
  }
  std::vector<Failure> failures;
  std::set<std::string> folders;
  for (const Pending& p : pending_) folders.insert(FolderOf(p.path));
  for (size_t i = 0; i < pending_.size(); ++i) {
    const Pending& p = pending_[i];
    int err = errors[i];
    if (err == 0 && rename(p.temp.c_str(), p.path.c_str()) != 0) err = errno;
    if (err != 0) {
      unlink(p.temp.c_str());
      failures.push_back({p.path, Reason(err)});
    }
    ForgetTemporaryFile(p.slot);
  }
  pending_.clear();
  // The renames themselves made durable; the files are complete either way.
  for (const std::string& folder : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    fsync(fd);
    close(fd);
  }
  return failures;
}

}  // namespace dosfs
