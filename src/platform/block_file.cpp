/*
 * Reads a regular file at given offsets through one owned descriptor, judging an early end by the
 * size Open recorded.
 */
#include "platform/block_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dosfs.h"
#include "platform/file_bytes.h"

BlockFile::~BlockFile() {
  if (fd_ >= 0) ::close(fd_);
}

int BlockFile::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (error != 0) {
    ::close(fd);
    return error;
  }
  // The earlier file is let go only here, so a failed Open leaves it usable.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  size_ = st.st_size;
  return 0;
}

size_t BlockFile::ReadAt(int64_t offset, std::span<unsigned char> into, std::string& failure) {
  size_t got = 0;
  while (got < into.size()) {
    // A short read continues: with 60 of 100 bytes got, the next call asks for 40 at offset + 60.
    const ssize_t n = ::pread(fd_, into.data() + got, into.size() - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = dosfs::Reason(errno);
      return got;
    }
    // End of file; at or past size_ this just gives a short count, with failure left unset.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // The file was this long when it opened: ending sooner, it lost its end while being read.
  if (got < into.size() && offset + static_cast<int64_t>(got) < size_) failure = kCutShortReason;
  return got;
}
