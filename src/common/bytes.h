#pragma once
// Bytes in and out without saying where they come from or go: the readers and writers of
// the file formats take these, so that they work the same on a file, on memory or on
// anything a caller supplies, and never touch the file system themselves.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Bytes that come in pieces, first to last.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next piece, empty at the end (or when reading failed: see Failure). The piece
  // stays valid until the next call.
  virtual std::span<const unsigned char> Next() = 0;
  // Back to the first byte; false when the source cannot go back.
  [[nodiscard]] virtual bool Rewind() = 0;
  // Why reading stopped short, empty when it did not.
  virtual std::string Failure() const { return {}; }
};

// Bytes that are all in memory already: one piece.
class MemoryBytes : public ByteSource {
 public:
  MemoryBytes() = default;
  explicit MemoryBytes(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  explicit MemoryBytes(std::string_view text)
      : bytes_(reinterpret_cast<const unsigned char*>(text.data()), text.size()) {}

  std::span<const unsigned char> Next() override {
    if (given_) return {};
    given_ = true;
    return bytes_;
  }
  bool Rewind() override {
    given_ = false;
    return true;
  }

 private:
  std::span<const unsigned char> bytes_;
  bool given_ = false;
};

// Bytes that can be read from any place, by several readers at once: a file read in large
// blocks by a pipeline that keeps a few of them in flight.
class PlacedBytes {
 public:
  virtual ~PlacedBytes() = default;
  // Up to into.size() bytes from offset on into into: how many; fewer only at the end, or
  // when reading failed, and then failure tells why. Safe to call from several threads.
  virtual size_t ReadAt(int64_t offset, std::span<unsigned char> into, std::string& failure) = 0;
};

// Where written bytes go, piece by piece.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Written bytes gathered in memory, to go on only once they are whole.
class TextSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};
