#pragma once
// A file read in pieces of a fixed size, as the ByteSource that the file-format readers take.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/bytes.h"

class FileBytes : public ByteSource {
 public:
  explicit FileBytes(size_t pieceSize) : pieceSize_(pieceSize) {}

  // Opens the file at a POSIX path: 0, or the errno value that says why not (EISDIR for a
  // folder, which would open and only fail at the first read).
  [[nodiscard]] int Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

  std::span<const unsigned char> Next() override;
  bool Rewind() override;
  std::string Failure() const override;

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  size_t pieceSize_;
  std::unique_ptr<std::FILE, Closer> file_;
  std::vector<unsigned char> buffer_;
  int error_ = 0;  // errno of the read or seek that failed, 0 when none did
};
