#include "platform/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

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
  const mode_t mode = existed ? (old.st_mode & 07777) : static_cast<mode_t>(newMode_);
  int err = fchmod(fd, mode) != 0 ? errno : WriteWhole(fd, content);
  // Synced here, on the caller's thread, so that the files of a batch sync side by side.
  if (err == 0 && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && errno != EINTR && err == 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    ForgetTemporaryFile(slot);
    return Reason(err);
  }
  const std::lock_guard lock(mutex_);
  pending_.push_back({path, std::move(temp), slot});
  return {};
}

std::vector<FileBatch::Failure> FileBatch::Commit() {
  std::vector<Failure> failures;
  std::set<std::string> folders;
  for (const Pending& p : pending_) folders.insert(FolderOf(p.path));
  for (const Pending& p : pending_) {
    const int err = rename(p.temp.c_str(), p.path.c_str()) != 0 ? errno : 0;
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
