/*
 * Feeds a file to its reader one buffer at a time, through unbuffered stdio. Open must succeed
 * first; then Next is called until it returns an empty span, which means either the end or an
 * error, and Failure tells which. Each Next overwrites the buffer that the previous span points
 * into.
 */
#include "platform/file_bytes.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dosfs.h"

int FileBytes::Open(const std::string& path) {
  Close();
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return errno != 0 ? errno : ENOENT;
  struct stat st {};
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    return EISDIR;
  }
  // The reader keeps its own buffer; a second one in stdio would only copy twice.
  std::setvbuf(f, nullptr, _IONBF, 0);
  file_.reset(f);
  size_ = S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
  offset_ = 0;
  if (buffer_.size() != pieceSize_) buffer_.resize(pieceSize_);
  return 0;
}

void FileBytes::Close() {
  file_.reset();
  error_ = 0;
}

std::span<const unsigned char> FileBytes::Next() {
  // An error sticks: nothing more is read until Rewind, Close or Open clears it.
  if (!file_ || error_ != 0) return {};
  errno = 0;
  const size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
  if (n == 0 && std::ferror(file_.get())) error_ = errno != 0 ? errno : EIO;
  offset_ += static_cast<int64_t>(n);
  // A file of 100 bytes at opening that ends after 60 fails here. With size_ at -1 the test cannot
  // hold, so a pipe may end anywhere.
  if (n == 0 && error_ == 0 && offset_ < size_) error_ = kCutShort;
  return {buffer_.data(), n};
}

bool FileBytes::Rewind() {
  if (!file_) return false;
  error_ = 0;
  errno = 0;
  if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  std::clearerr(file_.get());
  offset_ = 0;
  return true;
}

std::string FileBytes::Failure() const {
  if (error_ == kCutShort) return kCutShortReason;
  return error_ == 0 ? std::string() : dosfs::Reason(error_);
}
