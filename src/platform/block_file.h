#pragma once
// A file read at given offsets (pread), as the PlacedBytes that a pipelined reader takes.
// The file's size is taken when it opens: a read that finds the file shorter than that
// fails, so a file cut short while it is read is reported and never passes for a whole one.
#include <cstdint>
#include <span>
#include <string>

#include "common/bytes.h"

class BlockFile : public PlacedBytes {
 public:
  BlockFile() = default;
  BlockFile(const BlockFile&) = delete;
  BlockFile& operator=(const BlockFile&) = delete;
  ~BlockFile() override;

  // Opens a regular file at a POSIX path: 0, or the errno value that says why not (EINVAL
  // for anything but a regular file: a pipe cannot be read at offsets).
  [[nodiscard]] int Open(const std::string& path);
  // The size when it was opened.
  int64_t Size() const { return size_; }

  size_t ReadAt(int64_t offset, std::span<unsigned char> into, std::string& failure) override;

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};
