#pragma once
// Bytes for the readers and writers under test: a text handed out in pieces of a chosen
// size (so that every rule meets a piece boundary), optionally failing at its end, and a
// sink that keeps what it is given.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "common/bytes.h"

class PieceBytes : public ByteSource {
 public:
  PieceBytes(std::string text, size_t piece, std::string failure = {})
      : text_(std::move(text)), piece_(piece), failure_(std::move(failure)) {}

  std::span<const unsigned char> Next() override {
    const size_t n = std::min(piece_, text_.size() - at_);
    const auto* start = reinterpret_cast<const unsigned char*>(text_.data()) + at_;
    at_ += n;
    return {start, n};
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }
  // The failure is told once every byte has been handed out, as a read that breaks off.
  std::string Failure() const override { return at_ == text_.size() ? failure_ : std::string(); }

 private:
  std::string text_;
  size_t piece_;
  std::string failure_;
  size_t at_ = 0;
};

class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override {
    text += bytes;
    ++writes;
  }
  std::string text;
  int writes = 0;
};
