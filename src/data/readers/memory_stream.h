#pragma once
// An input stream over bytes already in memory, seekable, without copying them: the
// library readers take streams, and a file's bytes are read once, by the caller.
#include <cstddef>
#include <istream>
#include <span>
#include <streambuf>

class MemoryStreamBuf : public std::streambuf {
 public:
  explicit MemoryStreamBuf(std::span<const std::byte> bytes) {
    // streambuf wants char*, yet only ever reads through it here.
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
  }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    const off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
    return Place(base + off);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode) override { return Place(off_type(pos)); }

 private:
  pos_type Place(off_type at) {
    if (at < 0 || at > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + at, egptr());
    return pos_type(at);
  }
};

class MemoryStream : public std::istream {
 public:
  explicit MemoryStream(std::span<const std::byte> bytes) : std::istream(nullptr), buf_(bytes) { rdbuf(&buf_); }

 private:
  MemoryStreamBuf buf_;
};
