#pragma once
// A file read in pieces of a fixed size, as the ByteSource that the file-format readers take.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/bytes.h"

// Why a read stopped short when the file got shorter than it was when it opened.
inline constexpr const char* kCutShortReason = "the file was cut short while it was read";

// A regular file that ends before the size it had when it opened fails, as a read error does.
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
  int64_t size_ = -1;   // a regular file's size when it opened; -1 for a pipe or a device
  int64_t offset_ = 0;  // where the next read starts
  static constexpr int kCutShort = -1;  // error_ when the file lost its end while being read
};
