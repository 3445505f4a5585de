#include "platform/atomic_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfs.h"
#include "platform/temporary_files.h"

namespace dosfs {
namespace {

// The permission bits a file made the ordinary way would get (umask can only be read by
// setting it; this program touches files from one thread, so putting it straight back is
// harmless).
mode_t DefaultFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicWriter::~AtomicWriter() { Discard(); }

std::string AtomicWriter::Open(const std::string& path) {
  Discard();
  if (path.empty()) return Reason(ENOENT);
  if (path.back() == '/') return Reason(EISDIR);
  const size_t cut = path.rfind('/');
  const std::string dir = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
  // The temporary name must fit where the real one fits: shorten a long base.
  constexpr size_t kMaxBaseInTemp = 200;
  if (base.size() > kMaxBaseInTemp) base.resize(kMaxBaseInTemp);
  std::string temp = dir + "." + base + ".XXXXXX";

  struct stat old {};
  const bool existed = stat(path.c_str(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) return Reason(EISDIR);
  // A replaced file keeps its permissions; a new one gets the usual ones.
  const mode_t mode = existed ? (old.st_mode & 07777) : DefaultFileMode();

  const int fd = mkstemp(temp.data());
  if (fd < 0) return Reason(errno);
  if (fchmod(fd, mode) != 0) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    return Reason(err);
  }
  fd_ = fd;
  error_ = 0;
  used_ = 0;
  written_ = started_ = 0;
  path_ = path;
  temp_ = std::move(temp);
  tempSlot_ = RememberTemporaryFile(temp_);
  return {};
}

void AtomicWriter::WriteThrough(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return;
    }
    if (n == 0) {  // no progress on a regular file means no room
      error_ = ENOSPC;
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  Written(bytes.size());
}

void AtomicWriter::Flush() {
  if (used_ == 0) return;
  WriteThrough(std::string_view(buffer_.data(), used_));
  used_ = 0;
}

void AtomicWriter::Written(size_t bytes) {
  written_ += bytes;
#ifdef __linux__
  // Start the disk writing of what is complete so far, without waiting for it: a large file
  // then goes to the disk while the rest is still being made, and the sync at Commit has
  // little left to wait for.
  constexpr uint64_t kStep = uint64_t{8} << 20;
  if (error_ == 0 && written_ - started_ >= kStep) {
    sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                    SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }
#endif
}

std::string AtomicWriter::Commit() {
  if (fd_ < 0) return Reason(EBADF);
  Flush();
  int err = error_;
  if (err == 0) {
    int rc;
    do rc = fsync(fd_);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) err = errno;
  }
  // On Linux the descriptor is gone even when close reports EINTR, and the data is synced
  // by then, so only a real close error counts.
  if (close(fd_) != 0 && errno != EINTR && err == 0) err = errno;
  fd_ = -1;
  if (err == 0 && rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  if (err != 0) unlink(temp_.c_str());
  ForgetTemporaryFile(tempSlot_);
  tempSlot_ = -1;
  temp_.clear();
  if (err != 0) return Reason(err);
  // Make the rename itself durable; the file is complete either way, so errors are moot.
  const size_t cut = path_.rfind('/');
  const std::string dir = cut == std::string::npos ? "." : path_.substr(0, cut + 1);
  const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return {};
}

void AtomicWriter::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  ForgetTemporaryFile(tempSlot_);
  tempSlot_ = -1;
  temp_.clear();
  used_ = 0;
  error_ = 0;
}

}  // namespace dosfs
