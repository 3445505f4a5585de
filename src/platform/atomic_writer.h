#pragma once
// A file written piece by piece that appears under its name only when it is complete: the
// bytes go to a temporary file beside the target, which is synced and renamed over the
// target at Commit. Until then an existing file of that name stays as it was, and a writer
// that is dropped without Commit leaves nothing behind. Memory use is one fixed buffer,
// whatever the size of the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

class AtomicWriter {
 public:
  AtomicWriter() = default;
  ~AtomicWriter();
  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;

  // Creates the temporary file for path (a POSIX path). Empty string on success, else a
  // short reason ("permission denied", "is a folder", ...).
  [[nodiscard]] std::string Open(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }

  // Buffered; the first failure is kept and reported by Commit.
  void Write(std::string_view bytes) {
    if (bytes.size() > buffer_.size() - used_) {
      Flush();
      if (bytes.size() > buffer_.size()) {
        WriteThrough(bytes);
        return;
      }
    }
    bytes.copy(buffer_.data() + used_, bytes.size());
    used_ += bytes.size();
  }

  // Room for n bytes (at most 64) at the end of the buffer, to format into in place;
  // Advance then keeps the k of them that were used.
  char* Room(size_t n) {
    if (buffer_.size() - used_ < n) Flush();
    return buffer_.data() + used_;
  }
  void Advance(size_t k) { used_ += k; }

  // Flushes, syncs and renames the temporary file over the target. Empty string on success;
  // on failure the temporary file is removed and the target is untouched.
  [[nodiscard]] std::string Commit();
  // Removes the temporary file; the target is untouched.
  void Discard();

 private:
  void Flush();
  void WriteThrough(std::string_view bytes);
  // Counts bytes handed to the file, and starts the disk writing of each few megabytes.
  void Written(size_t bytes);

  int fd_ = -1;
  int error_ = 0;
  std::string path_, temp_;
  int tempSlot_ = -1;  // where a signal handler finds temp_
  std::vector<char> buffer_ = std::vector<char>(size_t{1} << 20);
  size_t used_ = 0;
  uint64_t written_ = 0, started_ = 0;  // bytes handed to the file; bytes sent on to the disk
};

}  // namespace dosfs
